#include "rewrite/source_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/memory_text.h"
#include "dos/text_file.h"
#include "runtime/errors.h"
#include "tests/test_dir.h"

namespace {

// The same bytes in memory and in a file tell the same.
TEST(SourceEncoding, Utf8WhereWellFormedWithAWideCharacterOrLinuxLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"DOS line ends, ASCII", "begin\r\nend.\r\n", false},
      {"Linux line ends, ASCII", "begin\nend.\n", true},
      {"a CR first, then LF", "begin\rx\nend.\n", false},
      {"no line end", "begin end.", false},
      {"a Ctrl-Z ends the first line", "end.\x1A\n", false},
      {"DOS line ends, a UTF-8 umlaut", "s := '\xC3\xA4';\r\n", true},
      {"Linux line ends, code page 437", "s := '\x84';\n", false},
      {"a UTF-8 umlaut and a code page 437 one", "'\xC3\xA4\x84'\n", false},
  };
  TestDir dir;
  for (const Case& c : cases) {
    dos::TextInMemory in_memory(c.text);
    bool utf8 = !c.utf8;
    ASSERT_TRUE(rewrite::IsUtf8Source(in_memory, utf8).ok()) << c.what;
    EXPECT_EQ(utf8, c.utf8) << c.what;

    dir.Put("P.PAS", c.text);
    dos::TextFile file;
    file.Assign("P.PAS");
    ASSERT_EQ(file.Reset(), runtime::kOk);
    utf8 = !c.utf8;
    ASSERT_TRUE(rewrite::IsUtf8Source(file, utf8).ok()) << c.what;
    EXPECT_EQ(utf8, c.utf8) << c.what << " (file)";
  }
}

// The whole file counts, wherever the pass stands in it, and the pass reads
// on from where it stood.
TEST(SourceEncoding, ReadsTheWholeSourceAndLeavesItsPositionAsItWas) {
  std::string text = "program p;\r\n";
  text += std::string(20000, 'x') + "\r\n'\xC3\xBC'\r\n";
  TestDir dir;
  dir.Put("P.PAS", text);
  dos::TextFile file;
  file.Assign("P.PAS");
  ASSERT_EQ(file.Reset(), runtime::kOk);
  std::string line;
  ASSERT_EQ(file.ReadLine(line), runtime::kOk);
  bool utf8 = false;
  ASSERT_TRUE(rewrite::IsUtf8Source(file, utf8).ok());
  EXPECT_TRUE(utf8);
  ASSERT_EQ(file.ReadLine(line), runtime::kOk);
  EXPECT_EQ(line, std::string(20000, 'x'));
}

}  // namespace
