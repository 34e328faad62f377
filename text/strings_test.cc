#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace text {

TEST(Upper, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(Upper("\x84hnlich_x1"), "\x84HNLICH_X1");
  EXPECT_EQ(Upper(""), "");
  // Masked text (bit 7 set) and control bytes pass unchanged.
  const std::string masked = {'\xE2', '\x00', '\xC5', '{', '@', '[', '`'};
  EXPECT_EQ(Upper(masked), masked);
  EXPECT_EQ(Upper("az{AZ"), "AZ{AZ");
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
  EXPECT_LT(WordString(""), WordString("0"));
  EXPECT_LT(WordString("9"), WordString("A"));
  EXPECT_LT(WordString("Z"), WordString("_"));
  EXPECT_LT(WordString("END"), WordString("ENDE"));
  EXPECT_LT(WordString("Z"), WordString("\x84"));  // unsigned byte order
}

}  // namespace text
