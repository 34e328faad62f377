// Frames read from byte strings, given whole and one byte a read: each broken
// frame is reported once and the message behind it is read whole.
#include "lsp/framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace lsp {
namespace {

constexpr std::size_t kMaxBody = 16;

std::string Describe(const Frame& frame) {
  switch (frame.kind) {
    case Frame::Kind::kMessage:
      return "message " + frame.body;
    case Frame::Kind::kBad:
      EXPECT_FALSE(frame.problem.empty());
      return "bad";
    case Frame::Kind::kTooLarge:
      return "too large " + std::to_string(frame.length);
    case Frame::Kind::kEnd:
      return frame.problem.empty() ? "end" : "end inside";
  }
  return "?";
}

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t chunk) {
  StringReader in(bytes, chunk);
  MessageReader reader(in, kMaxBody);
  std::vector<std::string> frames;
  while (frames.size() < 20) {
    const Frame frame = reader.Next();
    frames.push_back(Describe(frame));
    if (frame.kind == Frame::Kind::kEnd) {
      const std::string after = Describe(reader.Next());
      if (after != "end") frames.push_back("after the end: " + after);
      break;
    }
  }
  return frames;
}

std::string Header(std::string_view length) {
  return "Content-Length: " + std::string(length) + "\r\n\r\n";
}

const std::string kNext = Header("2") + "[]";

struct FrameCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> frames;
};

std::vector<FrameCase> Cases() {
  std::vector<FrameCase> cases = {
      {"two messages",
       Header("2") + "{}" + Header("3") + "[1]",
       {"message {}", "message [1]", "end"}},
      {"bare LF, other headers, any case",
       "content-LENGTH: 2\nContent-Type: application/vscode-jsonrpc; "
       "charset=utf-8\nX-Other: 1\n\n{}",
       {"message {}", "end"}},
      {"blank lines between messages",
       "\r\n\n" + Header("2") + "{}\r\n",
       {"message {}", "end"}},
      {"blanks around the length",
       "Content-Length: \t2 \r\n\r\n{}",
       {"message {}", "end"}},
      {"empty body", Header("0") + kNext, {"message ", "message []", "end"}},
      {"no length",
       "Content-Type: x\r\n\r\n{}" + kNext,
       {"bad", "message []", "end"}},
      {"two lengths",
       "Content-Length: 2\r\n" + Header("2") + "{}" + kNext,
       {"bad", "message []", "end"}},
      {"length too short, its rest glued to the next header",
       Header("8") + "{\"a\":\"bcdef\"}" + kNext,
       {"message {\"a\":\"bc", "bad", "message []", "end"}},
      {"garbage in front of a header",
       "xyz" + kNext,
       {"bad", "message []", "end"}},
      {"a line that is no header",
       "hello\r\n" + kNext,
       {"bad", "message []", "end"}},
      {"a header line over the limit",
       std::string(10000, 'a') + "\r\n" + kNext,
       {"bad", "message []", "end"}},
      {"header lines over the limit together",
       [] {
         std::string many;
         for (int i = 0; i < 2000; ++i) many += "X-A: b\r\n";
         return many;
       }() +
           kNext,
       {"bad", "message []", "end"}},
      {"garbage without line ends across buffer fills",
       std::string(65530, 'x') + kNext,
       {"bad", "message []", "end"}},
      {"body at the limit",
       Header("16") + std::string(16, 'x') + kNext,
       {"message " + std::string(16, 'x'), "message []", "end"}},
      {"body over the limit",
       Header("17") + std::string(17, 'x') + kNext,
       {"too large 17", "message []", "end"}},
      {"body over the limit holding a header",
       Header("100") + kNext + std::string(100 - kNext.size(), 'x') + kNext,
       {"too large 100", "message []", "end"}},
      {"body over the limit beyond the end",
       Header("100") + "xx",
       {"too large 100", "end inside"}},
      {"length beyond the end", Header("10") + "{}", {"end inside"}},
      {"end inside a header", "Content-Len", {"end inside"}},
      {"garbage at the end", "hello\r\n", {"bad", "end"}},
  };
  for (const char* length :
       {"abc", "-1", "+2", "", "1 2", "2x", "99999999999999999999999"}) {
    cases.push_back({std::string("length \"") + length + "\"",
                     Header(length) + "{}" + kNext,
                     {"bad", "message []", "end"}});
  }
  return cases;
}

TEST(MessageReaderTest, ReadsGoodFramesAndResynchronisesAfterBadOnes) {
  for (const FrameCase& c : Cases()) {
    EXPECT_EQ(ReadAll(c.bytes, c.bytes.size() + 1), c.frames) << c.name;
    EXPECT_EQ(ReadAll(c.bytes, 1), c.frames) << c.name << ", a byte a read";
  }
}

// Gives its pieces one a read and tells how many it has given.
class PieceReader final : public ByteReader {
 public:
  explicit PieceReader(std::vector<std::string> pieces)
      : pieces_(std::move(pieces)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (given_ == pieces_.size()) return 0;
    const std::string& piece = pieces_[given_++];
    EXPECT_LE(piece.size(), size);
    piece.copy(buffer, size);
    return std::min(piece.size(), size);
  }
  std::size_t given() const { return given_; }

 private:
  std::vector<std::string> pieces_;
  std::size_t given_ = 0;
};

// A client may wait for an answer before it sends a body, or never send it:
// the header alone tells that the body is too large.
TEST(MessageReaderTest, ABodyOverTheLimitIsReportedBeforeItIsRead) {
  PieceReader in(
      {Header("40"), std::string(30, 'x'), std::string(10, 'x'), kNext});
  MessageReader reader(in, kMaxBody);
  EXPECT_EQ(Describe(reader.Next()), "too large 40");
  EXPECT_EQ(in.given(), 1u);
  EXPECT_EQ(Describe(reader.Next()), "message []");
  EXPECT_EQ(Describe(reader.Next()), "end");
}

TEST(WriteMessageTest, GivesTheBodysLengthInBytes) {
  StringWriter out;
  const std::string body = "{\"t\":\"\xC3\xA4\xF0\x9D\x84\x9E\"}";
  ASSERT_TRUE(WriteMessage(out, body));
  EXPECT_EQ(out.bytes(), "Content-Length: 14\r\n\r\n" + body);
}

}  // namespace
}  // namespace lsp
