#include "ui/highlight.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace ui {

namespace {

class HighlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Window(1, 1, console::kColumns, console::kRowCount);
    console::SetTextAttr(0x07);
    console::ClrScr();
  }
};

constexpr std::uint8_t kBlinkingCyanOnBlue = 0x9B;
constexpr std::uint8_t kLightRedOnBlue = 0x1C;

TEST_F(HighlightTest, MarkedLetterInLightRedAndTheRestInTheOldColours) {
  console::SetTextAttr(kBlinkingCyanOnBlue);
  WriteHighlighted("#D#irektionary  : ");
  EXPECT_EQ(console::ScreenRow(1).substr(0, 17), "Direktionary  :  ");
  EXPECT_EQ(console::ScreenCell(1, 1).attr, kLightRedOnBlue);
  for (int x = 2; x <= 16; ++x) {
    EXPECT_EQ(console::ScreenCell(x, 1).attr, kBlinkingCyanOnBlue) << x;
  }
  EXPECT_EQ(console::WhereX(), 17);
  EXPECT_EQ(console::TextAttr(), kBlinkingCyanOnBlue);
}

TEST_F(HighlightTest, SeveralMarkedRunsAndEmptyOnes) {
  console::SetTextAttr(0x0B);
  WriteHighlighted("#ESC# a##b #x#");
  EXPECT_EQ(console::ScreenRow(1).substr(0, 9), "ESC ab x ");
  const std::uint8_t expected[] = {0x0C, 0x0C, 0x0C, 0x0B,
                                   0x0B, 0x0B, 0x0B, 0x0C};
  for (int x = 1; x <= 8; ++x) {
    EXPECT_EQ(console::ScreenCell(x, 1).attr, expected[x - 1]) << x;
  }
  EXPECT_EQ(console::TextAttr(), 0x0B);
}

TEST_F(HighlightTest, AnOddMarkLeavesTheHighlightOn) {
  console::SetTextAttr(kBlinkingCyanOnBlue);
  WriteHighlighted("ab#c");
  EXPECT_EQ(console::ScreenCell(3, 1).attr, kLightRedOnBlue);
  EXPECT_EQ(console::TextAttr(), kLightRedOnBlue);
}

}  // namespace

}  // namespace ui
