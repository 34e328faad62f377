#include "engine/reference/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace reference {
namespace {

std::string Lower(std::string text) {
  LowerInPlace(text);
  return text;
}

TEST(LowerInPlace, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(Lower("\x8E"
                  "BC"),
            "\x8E"
            "bc");
  EXPECT_EQ(Lower(""), "");
  // Masked text (bit 7 set) and control bytes pass unchanged.
  const std::string masked = {'\xE2', '\x00', '\xC5', '{', '@', '[', '`'};
  EXPECT_EQ(Lower(masked), masked);
  EXPECT_EQ(Lower("az{AZ@["), "az{az@[");
}

TEST(Instr, FindsFromTheStartPosition) {
  struct Case {
    const char* needle;
    const char* as;
    std::size_t start;
    std::size_t expected;
  };
  const Case cases[] = {
      {"END", "BEGIN END", 1, 7},
      {"END", "BEGIN END", 8, 0},
      {"END", "END", 1, 1},
      {"", "END", 1, 0},
      {"", "", 1, 0},
      {"END", "END", 4, 0},
      {"end", "END", 1, 0},
      {"ENDE", "END", 1, 0},
      {"A", "ABA", 2, 3},
      {"A", "ABA", 3, 3},
  };
  for (const Case& f : cases) {
    EXPECT_EQ(Instr(f.needle, f.as, f.start), f.expected)
        << f.needle << " in " << f.as << " from " << f.start;
  }
}

TEST(Replace, OverwritesWithoutChangingTheLength) {
  std::string s = "begin";
  Replace(s, "BEGIN", 1);
  EXPECT_EQ(s, "BEGIN");
  s = "begin";
  Replace(s, "XYZ", 4);
  EXPECT_EQ(s, "begXY");
}

TEST(ReptAndSpace, Lengths) {
  EXPECT_EQ(Rept('x', 0), "");
  EXPECT_EQ(Rept('x', 255), std::string(255, 'x'));
  EXPECT_EQ(Space(0).view(), "");
  EXPECT_EQ(Space(7).view(), "       ");
  EXPECT_EQ(Space(100).view(), std::string(80, ' '));
}

}  // namespace
}  // namespace reference
