#include "project/diff_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "project/unified_diff.h"

namespace project {
namespace {

TEST(ColouredDiff, ColoursEachLineByItsPartOfTheDiff) {
  struct Case {
    const char* what;
    std::string old_text;
    std::string new_text;
    std::string coloured;
  };
  const std::string head = "\x1b[1m--- f.pas\x1b[m\n\x1b[1m+++ f.pas\x1b[m\n";
  const Case cases[] = {
      {"a line changed between context", "a\nb\nc\n", "a\nB\nc\n",
       head + "\x1b[36m@@ -1,3 +1,3 @@\x1b[m\n a\n\x1b[31m-b\x1b[m\n"
              "\x1b[32m+B\x1b[m\n c\n"},
      // Lines that read like headers are a hunk's all the same.
      {"removed and added lines that begin with -- and ++", "-- x\n", "++ y\n",
       head + "\x1b[36m@@ -1 +1 @@\x1b[m\n\x1b[31m--- x\x1b[m\n"
              "\x1b[32m+++ y\x1b[m\n"},
      {"the reset in front of a CR LF", "x\r\n", "X\r\n",
       head + "\x1b[36m@@ -1 +1 @@\x1b[m\n\x1b[31m-x\x1b[m\r\n"
              "\x1b[32m+X\x1b[m\r\n"},
      {"no line end at the end", "a", "b",
       head + "\x1b[36m@@ -1 +1 @@\x1b[m\n\x1b[31m-a\x1b[m\n"
              "\\ No newline at end of file\n\x1b[32m+b\x1b[m\n"
              "\\ No newline at end of file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ColouredDiff(UnifiedDiff("f.pas", c.old_text, c.new_text)),
              c.coloured);
  }
  EXPECT_EQ(ColouredDiff(""), "");
}

TEST(UsesColour, AutoColoursATerminalUnlessTheEnvironmentSaysNo) {
  struct Case {
    ColourChoice choice;
    bool terminal;
    const char* no_color;
    const char* term;
    bool colour;
  };
  const Case cases[] = {
      {ColourChoice::kAuto, true, nullptr, "xterm", true},
      {ColourChoice::kAuto, true, nullptr, nullptr, true},
      {ColourChoice::kAuto, true, "", "xterm", true},
      {ColourChoice::kAuto, false, nullptr, "xterm", false},
      {ColourChoice::kAuto, true, "1", "xterm", false},
      {ColourChoice::kAuto, true, nullptr, "dumb", false},
      {ColourChoice::kAlways, false, "1", "dumb", true},
      {ColourChoice::kNever, true, nullptr, "xterm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.choice) << " " << c.terminal << " "
                 << (c.no_color ? c.no_color : "(unset)") << " "
                 << (c.term ? c.term : "(unset)"));
    EXPECT_EQ(UsesColour(c.choice, c.terminal, c.no_color, c.term), c.colour);
  }
}

}  // namespace
}  // namespace project
