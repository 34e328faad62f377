#include "format/hervorheben.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace {

class HervorhebenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Window(1, 1, crt::kSpalten, crt::kZeilen);
    crt::SetTextAttr(0x07);
    crt::ClrScr();
  }
};

constexpr std::uint8_t kBlinkendCyanAufBlau = 0x9B;
constexpr std::uint8_t kHellrotAufBlau = 0x1C;

TEST_F(HervorhebenTest, MarkedLetterInLightRedAndTheRestInTheOldColours) {
  crt::SetTextAttr(kBlinkendCyanAufBlau);
  Hervorheben("#D#irektionary  : ");
  EXPECT_EQ(crt::ScreenRow(1).substr(0, 17), "Direktionary  :  ");
  EXPECT_EQ(crt::ScreenCell(1, 1).attr, kHellrotAufBlau);
  for (int x = 2; x <= 16; ++x) {
    EXPECT_EQ(crt::ScreenCell(x, 1).attr, kBlinkendCyanAufBlau) << x;
  }
  EXPECT_EQ(crt::WhereX(), 17);
  EXPECT_EQ(crt::TextAttr(), kBlinkendCyanAufBlau);
}

TEST_F(HervorhebenTest, SeveralMarkedRunsAndEmptyOnes) {
  crt::SetTextAttr(0x0B);
  Hervorheben("#ESC# a##b #x#");
  EXPECT_EQ(crt::ScreenRow(1).substr(0, 9), "ESC ab x ");
  const std::uint8_t erwartet[] = {0x0C, 0x0C, 0x0C, 0x0B, 0x0B,
                                   0x0B, 0x0B, 0x0C};
  for (int x = 1; x <= 8; ++x) {
    EXPECT_EQ(crt::ScreenCell(x, 1).attr, erwartet[x - 1]) << x;
  }
  EXPECT_EQ(crt::TextAttr(), 0x0B);
}

TEST_F(HervorhebenTest, AnOddMarkLeavesTheHighlightOn) {
  crt::SetTextAttr(kBlinkendCyanAufBlau);
  Hervorheben("ab#c");
  EXPECT_EQ(crt::ScreenCell(3, 1).attr, kHellrotAufBlau);
  EXPECT_EQ(crt::TextAttr(), kHellrotAufBlau);
}

}  // namespace
