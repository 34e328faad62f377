#include "lsp/framing.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "lsp/ascii.h"

namespace lsp {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
static_assert(kBufferSize > kMaxHeaderBytes, "a header line must fit whole");

constexpr std::string_view kLengthName = "content-length";
// What resynchronisation looks for.
constexpr std::string_view kLengthHeader = "content-length:";

// The characters of a header name (HTTP's "token").
bool IsToken(std::string_view name) {
  constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || kMarks.find(c) != kMarks.npos;
  });
}

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == s.npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Decimal digits only: no sign, no blanks inside, nothing that overflows.
bool ParseLength(std::string_view value, std::uint64_t& length) {
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, length);
  return !value.empty() && error == std::errc() && stop == end;
}

}  // namespace

MessageReader::MessageReader(ByteReader& in, std::size_t max_body)
    : in_(in), max_body_(max_body), buffer_(kBufferSize) {}

Frame MessageReader::Next() {
  Frame frame;
  if (to_drop_ > 0 && !DropBody()) {
    to_drop_ = 0;
    frame.problem = "the input ended inside a message over the limit";
    return frame;
  }
  if (resync_ && !SkipToLengthHeader()) return frame;
  resync_ = false;
  switch (ReadHeader(frame.length, frame.problem)) {
    case Header::kEnd:
      return frame;
    case Header::kBad:
      frame.kind = Frame::Kind::kBad;
      resync_ = true;
      return frame;
    case Header::kRead:
      break;
  }
  if (frame.length > max_body_) {
    frame.kind = Frame::Kind::kTooLarge;
    to_drop_ = frame.length;
    return frame;
  }
  if (!ReadBody(frame.length, frame.body)) {
    frame.body.clear();
    frame.problem = "the input ended inside a message of " +
                    std::to_string(frame.length) + " bytes";
    return frame;
  }
  frame.kind = Frame::Kind::kMessage;
  return frame;
}

// Reads header lines up to the blank line that ends them.  A bad line is
// left in the buffer behind its first byte, so that resynchronisation finds
// a Content-Length header that broken bytes in front of it ran into.
MessageReader::Header MessageReader::ReadHeader(std::uint64_t& length,
                                                std::string& problem) {
  std::size_t used = 0;
  bool have_length = false;
  for (;;) {
    std::string_view line;
    switch (ReadLine(kMaxHeaderBytes - used, line)) {
      case Line::kEnd:
        if (used > 0 || Buffered() > 0) {
          problem = "the input ended inside the header of a message";
          begin_ = end_;
        }
        return Header::kEnd;
      case Line::kTooLong:
        problem = "a header longer than " + std::to_string(kMaxHeaderBytes) +
                  " bytes";
        ++begin_;  // the line starts there
        return Header::kBad;
      case Line::kRead:
        break;
    }
    if (line.empty()) {
      if (used == 0) continue;  // a blank line between messages
      if (have_length) return Header::kRead;
      problem = "a header without Content-Length";
      return Header::kBad;
    }
    const std::size_t start = line.data() - buffer_.data();
    used += begin_ - start;
    if (!ParseHeaderLine(line, have_length, length, problem)) {
      begin_ = start + 1;
      return Header::kBad;
    }
  }
}

bool MessageReader::ParseHeaderLine(std::string_view line, bool& have_length,
                                    std::uint64_t& length,
                                    std::string& problem) const {
  const std::size_t colon = line.find(':');
  const std::string_view name = line.substr(0, colon);
  const bool is_length = EqualsIgnoringCase(name, kLengthName);
  // A name that only ends in Content-Length holds the rest of a broken
  // frame in front of the next header.
  if (colon == line.npos || !IsToken(name) ||
      (!is_length && EndsWithIgnoringCase(name, kLengthName))) {
    problem = "a header line that is not \"Name: value\"";
    return false;
  }
  if (!is_length) return true;
  if (have_length) {
    problem = "a header with two Content-Length lines";
    return false;
  }
  if (!ParseLength(TrimBlanks(line.substr(colon + 1)), length)) {
    problem = "a Content-Length that is not a number of bytes";
    return false;
  }
  have_length = true;
  return true;
}

// The line in front of the next LF, without the CR before it, when it is at
// most limit bytes long with its line end; line points into the buffer.
// Until then the line starts at begin_ (kTooLong leaves it there).
MessageReader::Line MessageReader::ReadLine(std::size_t limit,
                                            std::string_view& line) {
  std::size_t searched = 0;
  for (;;) {
    const char* base = buffer_.data() + begin_;
    const std::size_t n = std::min(Buffered(), limit);
    const void* lf = std::memchr(base + searched, '\n', n - searched);
    if (lf != nullptr) {
      std::size_t size = static_cast<const char*>(lf) - base;
      begin_ += size + 1;
      if (size > 0 && base[size - 1] == '\r') --size;
      line = std::string_view(base, size);
      return Line::kRead;
    }
    if (n == limit) return Line::kTooLong;
    searched = n;
    if (!Fill()) return Line::kEnd;
  }
}

// Drops bytes up to the next "Content-Length:" in any letter case.  False
// when the stream ends first.
bool MessageReader::SkipToLengthHeader() {
  for (;;) {
    const char* base = buffer_.data() + begin_;
    const char* end = buffer_.data() + end_;
    const char* found =
        std::search(base, end, kLengthHeader.begin(), kLengthHeader.end(),
                    [](char c, char lower) { return LowerAscii(c) == lower; });
    if (found != end) {
      begin_ += found - base;
      return true;
    }
    // The header may begin in the bytes that are still to come.
    const std::size_t keep = std::min(Buffered(), kLengthHeader.size() - 1);
    begin_ = end_ - keep;
    if (!Fill()) return false;
  }
}

bool MessageReader::ReadBody(std::uint64_t length, std::string& body) {
  body.resize(length);
  const std::size_t from_buffer = std::min<std::uint64_t>(Buffered(), length);
  std::memcpy(body.data(), buffer_.data() + begin_, from_buffer);
  begin_ += from_buffer;
  for (std::size_t got = from_buffer; got < length;) {
    const std::size_t n =
        at_end_ ? 0 : in_.Read(body.data() + got, length - got);
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    got += n;
  }
  return true;
}

// Drops what is left of a body over the limit, as it comes.  False when the
// stream ends first.
bool MessageReader::DropBody() {
  while (to_drop_ > 0) {
    if (Buffered() == 0 && !Fill()) return false;
    const std::size_t n = std::min<std::uint64_t>(Buffered(), to_drop_);
    begin_ += n;
    to_drop_ -= n;
  }
  return true;
}

// Reads more behind the unread bytes, moving them to the front of the buffer
// first where there is no room behind them.  False when the stream has
// ended.
bool MessageReader::Fill() {
  if (at_end_) return false;
  if (end_ == buffer_.size()) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, Buffered());
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t n = in_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool WriteMessage(ByteWriter& out, std::string_view body) {
  const std::string header =
      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return out.Write(header) && out.Write(body);
}

}  // namespace lsp
