// The protocol's framing of messages on a byte stream: header lines of the
// form "Name: value", each ended by CR LF, a blank line, then exactly as
// many bytes of body as the Content-Length header gives.
//
// The reader is lenient where nothing is lost by it: header lines ended by
// a bare LF, blank lines between messages, header names in any letter case,
// and headers other than Content-Length (Content-Type among them) are
// accepted.  What cannot be read as a frame is given as kBad, and the reader
// then resynchronises: it skips to the next "Content-Length:" it finds,
// which a JSON body can hold only inside a string.
//
// A header that announces a body over the limit is given as kTooLarge as
// soon as the header is read, so that the client hears of it before it has
// sent the body (or while it waits for an answer it will never get).  The
// body is then dropped as it comes, its bytes never held together, and the
// frame behind it read as usual: the header gave its length, so the stream
// stays in step without a resynchronisation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/byte_stream.h"

namespace lsp {

// Bodies above this size are dropped unread.  A document of 10,000 lines
// takes about a quarter of a megabyte.
inline constexpr std::size_t kDefaultMaxBody = std::size_t{256} << 20;
// The header lines of one message together, with their line ends.
inline constexpr std::size_t kMaxHeaderBytes = 8192;

struct Frame {
  enum class Kind {
    kMessage,   // body holds the message
    kBad,       // bytes that were no frame; problem says what was wrong
    kTooLarge,  // a body of length bytes, over the limit, is to be dropped
    kEnd,       // the stream ended
  };
  Kind kind = Kind::kEnd;
  std::string body;
  std::uint64_t length = 0;
  // kBad: what was wrong; kEnd: what the stream ended inside of, or empty
  // when it ended between messages.
  std::string problem;
};

class MessageReader {
 public:
  explicit MessageReader(ByteReader& in,
                         std::size_t max_body = kDefaultMaxBody);
  MessageReader(const MessageReader&) = delete;
  MessageReader& operator=(const MessageReader&) = delete;

  // The next frame.  After kTooLarge it first drops that body, reading as
  // much as that takes; after kEnd every call gives kEnd.
  Frame Next();

 private:
  enum class Line { kRead, kTooLong, kEnd };
  enum class Header { kRead, kBad, kEnd };

  Header ReadHeader(std::uint64_t& length, std::string& problem);
  Line ReadLine(std::size_t limit, std::string_view& line);
  bool ParseHeaderLine(std::string_view line, bool& have_length,
                       std::uint64_t& length, std::string& problem) const;
  bool SkipToLengthHeader();
  bool ReadBody(std::uint64_t length, std::string& body);
  bool DropBody();
  bool Fill();
  std::size_t Buffered() const { return end_ - begin_; }

  ByteReader& in_;
  const std::size_t max_body_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the unread bytes of buffer_
  std::size_t end_ = 0;
  bool at_end_ = false;        // in_ has ended
  bool resync_ = false;        // the last frame was bad
  std::uint64_t to_drop_ = 0;  // what is left of a body over the limit
};

// Writes body as one message.  False when the writer failed.
bool WriteMessage(ByteWriter& out, std::string_view body);

}  // namespace lsp
