// A text in memory reads as a text file of the same bytes reads: the same
// lines, line ends and end of the text, and the same rest copied behind the
// lines read; a room takes what fits and refuses the rest.
#include "dos/memory_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/scratch_dir_test_util.h"
#include "dos/text_file.h"

namespace dos {
namespace {

using runtime::kOk;

class MemoryTextTest : public testing::ScratchDir {};

// Up to lines lines read, each with how it ended, then the rest as copied.
std::string ReadAll(LineSource& source, int lines) {
  std::string seen;
  std::string line;
  for (int n = 0; n < lines; ++n) {
    int err = kOk;
    if (source.Eof(err)) {
      seen += "<eof>";
      break;
    }
    EXPECT_EQ(source.ReadLine(line), kOk);
    seen += line + "|" +
            std::to_string(static_cast<int>(source.LastLineEnd())) + "|";
  }
  std::string rest;
  StringSink sink(rest);
  EXPECT_EQ(source.CopyRestTo(sink), kOk);
  return seen + "<rest>" + rest;
}

TEST_F(MemoryTextTest, ReadsAsTheFileOfTheSameBytes) {
  // A CR LF split over the file's 8,192-byte buffers, and a CR alone at it.
  const std::string long_line(kBufferSize - 1, 'x');
  const std::vector<std::string> texts = {
      "",
      "a",
      "a\r\nb\r\n",
      "a\nb\n",
      "a\rb\r",
      "a\r\n\r\n\nb",
      "a\x1A"
      "rest",
      "a\r\n\x1A\x1A",
      "\x1A",
      "a\r\nb\x1A\x1A"
      "c\r\n",
      long_line + "\r\nnext\r\n",
      long_line + "\rnext",
      long_line + "\r",
  };
  for (const std::string& text : texts) {
    for (const int lines : {0, 1, 2, 100}) {
      SCOPED_TRACE(text.substr(0, 20) + " " + std::to_string(lines));
      WriteBytes("T.PAS", text);
      TextFile file;
      file.Assign("T.PAS");
      ASSERT_EQ(file.Reset(), kOk);
      TextInMemory memory(text);
      EXPECT_EQ(ReadAll(memory, lines), ReadAll(file, lines));
      std::string whole;
      EXPECT_EQ(memory.ScanFromStart(
                    [&whole](std::string_view b) { whole.append(b); }),
                kOk);
      EXPECT_EQ(whole, text);
    }
  }
}

TEST(RoomSinkTest, TakesWhatFitsAndRefusesEverythingOnceItOutgrows) {
  char room[8];
  RoomSink sink(room, sizeof room);
  EXPECT_EQ(sink.Write("abc"), kOk);
  EXPECT_EQ(sink.Write("defgh"), kOk);
  EXPECT_EQ(sink.Written(), "abcdefgh");
  EXPECT_FALSE(sink.overflowed());
  EXPECT_EQ(sink.Write("i"), runtime::kDiskWrite);
  EXPECT_EQ(sink.Write(""), runtime::kDiskWrite);
  EXPECT_TRUE(sink.overflowed());
  EXPECT_EQ(sink.Written(), "abcdefgh");
}

}  // namespace
}  // namespace dos
