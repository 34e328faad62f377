#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>

TEST(UpperLower, ChangeOnlyAsciiLetters) {
  EXPECT_EQ(Upper("\x84hnlich_x1"), "\x84HNLICH_X1");
  EXPECT_EQ(Lower("\x8E" "BC"), "\x8E" "bc");
  EXPECT_EQ(Upper(""), "");
  EXPECT_EQ(Lower(""), "");
  // Masked text (bit 7 set) and control bytes pass unchanged.
  const std::string masked = {'\xE2', '\x00', '\xC5', '{', '@', '[', '`'};
  EXPECT_EQ(Upper(masked), masked);
  EXPECT_EQ(Lower(masked), masked);
  EXPECT_EQ(Upper("az{AZ"), "AZ{AZ");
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
  Filename f = "demo";
  Replace(f, "XYZ", 3);
  EXPECT_EQ(f.view(), "deXY");
}

TEST(ReptAndSpace, Lengths) {
  EXPECT_EQ(Rept('x', 0), "");
  EXPECT_EQ(Rept('x', 255), std::string(255, 'x'));
  EXPECT_EQ(Space(0).view(), "");
  EXPECT_EQ(Space(7).view(), "       ");
  EXPECT_EQ(Space(100).view(), std::string(80, ' '));
}

TEST(DeleteBlanks, CutsToFortyBeforeRemovingBlanks) {
  EXPECT_EQ(DeleteBlanks(" a b ").view(), "ab");
  EXPECT_EQ(DeleteBlanks("WriteLn").view(), "WriteLn");
  EXPECT_EQ(DeleteBlanks("a\tb").view(), "a\tb");
  // 45 characters: 20 blanks, then 25 letters; only 20 letters survive the
  // cut to 40.
  const std::string arg = std::string(20, ' ') + std::string(25, 'x');
  EXPECT_EQ(DeleteBlanks(arg).view(), std::string(20, 'x'));
}

TEST(BoundedString, CutsOnAssignmentAndComparesBytes) {
  Filename f = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(f.view(), "ABCDEFGHIJKL");
  EXPECT_EQ(f.length(), 12u);
  EXPECT_EQ(f[1], 'A');
  EXPECT_LT(WordString(""), WordString("0"));
  EXPECT_LT(WordString("9"), WordString("A"));
  EXPECT_LT(WordString("Z"), WordString("_"));
  EXPECT_LT(WordString("END"), WordString("ENDE"));
  EXPECT_LT(WordString("Z"), WordString("\x84"));  // unsigned byte order
}
