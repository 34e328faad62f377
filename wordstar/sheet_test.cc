#include "wordstar/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wordstar {
namespace {

constexpr double kTenMillimetres = 28.3465;  // points

TEST(SheetTest, PapersByNameAndBySize) {
  EXPECT_NEAR(SheetOf(Paper::kA4).width, 595.276, 0.001);
  EXPECT_NEAR(SheetOf(Paper::kA4).height, 841.890, 0.001);
  EXPECT_EQ(SheetOf(Paper::kLetter).width, 612);
  EXPECT_EQ(SheetOf(Paper::kLetter).height, 792);

  EXPECT_EQ(PaperNamed("a4"), Paper::kA4);
  EXPECT_EQ(PaperNamed("A4"), Paper::kA4);
  EXPECT_EQ(PaperNamed("Letter"), Paper::kLetter);
  for (const char* other : {"", "a", "a5", "letters", "legal", "us"}) {
    EXPECT_EQ(PaperNamed(other), std::nullopt) << other;
  }
  // What glibc's locales give in millimetres: en_US, de_DE, and legal.
  EXPECT_EQ(PaperOfSize(216, 279), Paper::kLetter);
  EXPECT_EQ(PaperOfSize(210, 297), Paper::kA4);
  EXPECT_EQ(PaperOfSize(216, 356), Paper::kA4);
}

// Every page keeps ten millimetres of paper on each side, is scaled by one
// factor and only as far as the tighter side asks, and stands in the
// middle of the sheet.
TEST(SheetTest, APageIsPlacedWithTenMillimetresOfPaperAround) {
  struct Case {
    Paper paper;
    double width, height;  // of the page
    double scale;
  };
  const Case cases[] = {
      // The listing's 8.5 x 11 inches: too wide for either sheet.
      {Paper::kA4, 612, 792, (595.276 - 2 * kTenMillimetres) / 612},
      {Paper::kLetter, 612, 792, (612 - 2 * kTenMillimetres) / 612},
      // Long pages: the height decides.
      {Paper::kA4, 612, 2400, (841.890 - 2 * kTenMillimetres) / 2400},
      {Paper::kLetter, 100, 1000, (792 - 2 * kTenMillimetres) / 1000},
      // Small enough as it is: not scaled at all.
      {Paper::kA4, 300, 200, 1},
  };
  for (const Case& c : cases) {
    const Sheet sheet = SheetOf(c.paper);
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Placement at = PlaceOnSheet(sheet, c.width, c.height);
    EXPECT_NEAR(at.scale, c.scale, 1e-6);
    const double right = sheet.width - at.left - at.scale * c.width;
    const double bottom = sheet.height - at.top - at.scale * c.height;
    EXPECT_NEAR(at.left, right, 1e-6);
    EXPECT_NEAR(at.top, bottom, 1e-6);
    EXPECT_GE(std::min(at.left, at.top), kTenMillimetres - 1e-3);
  }
}

}  // namespace
}  // namespace wordstar
