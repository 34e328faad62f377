#include "wordstar/pdf_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "tests/test_dir.h"
#include "text/cp437.h"
#include "wordstar/paginator.h"
#include "wordstar/pdf_test_util.h"

namespace wordstar {
namespace {

using testing::DarkPixels;
using testing::Find;
using testing::FontsOf;
using testing::PageSizes;
using testing::PageText;
using testing::Word;
using testing::WordsOf;

class PdfRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ExpectPoppler(); }

  // The PDF of a document given as its lines, in the scratch directory.
  std::string PdfOf(const std::vector<std::string>& lines,
                    const std::string& face = kListingFace,
                    Paper paper = Paper::kA4) {
    std::string bytes;
    PdfRenderer pdf(
        [&bytes](std::string_view b) {
          bytes.append(b);
          return true;
        },
        SheetOf(paper), face);
    Paginator paginator(pdf);
    for (const std::string& line : lines) paginator.TakeLine(line);
    paginator.Finish();
    pdf.Finish();
    EXPECT_EQ(pdf.Error(), runtime::kOk);
    const std::string name = "doc" + std::to_string(++made_) + ".pdf";
    dir.Put(name, bytes);
    return dir.path() + "/" + name;
  }

  TestDir dir;
  int made_ = 0;
};

// The sheet is A4 or Letter, and a page keeps ten millimetres of paper on
// each side: its first row's top and left, a full row's right end, the last
// line's bottom.  It is scaled by one factor both ways, and the tighter
// side, the width here, is the one at ten millimetres.
TEST_F(PdfRendererTest, APageKeepsOffTheSheetsEdgesScaledEvenly) {
  constexpr double kTenMillimetres = 28.3465;  // points
  std::vector<std::string> lines = {".po 0", ".mt 0", ".mb 0", ".op", "top"};
  for (int i = 2; i < 66; ++i) lines.push_back("line" + std::to_string(i));
  lines.push_back(std::string(85, 'W'));
  struct Case {
    Paper paper;
    std::string size;
    double width, height;
  };
  const Case cases[] = {
      {Paper::kA4, testing::kA4Size, 595.276, 841.89},
      {Paper::kLetter, testing::kLetterSize, 612, 792},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string pdf = PdfOf(lines, kListingFace, c.paper);
    EXPECT_EQ(PageSizes(pdf), std::vector<std::string>{c.size});
    const std::vector<Word> words = WordsOf(pdf);
    const Word top = Find(words, "top");
    const Word second = Find(words, "line2");
    const Word full = Find(words, std::string(85, 'W'));
    ASSERT_EQ(full.page, 1);
    EXPECT_NEAR(top.x_min, kTenMillimetres, 0.05);
    EXPECT_NEAR(c.width - full.x_max, kTenMillimetres, 0.1);
    EXPECT_GE(top.y_min, kTenMillimetres);
    EXPECT_GE(c.height - full.y_max, kTenMillimetres);
    // Centred: as much paper above the first line as below the last (but
    // for where the glyphs stand in their lines).
    EXPECT_NEAR(top.y_min, c.height - full.y_max, 3);
    const double line = second.y_min - top.y_min;
    const double column = (full.x_max - full.x_min) / 85;
    EXPECT_NEAR(line / column, 12 / 7.2, 0.001);
  }
}

TEST_F(PdfRendererTest, TextStandsOnItsColumnsAndLinesOfThePage) {
  const std::string pdf =
      PdfOf({".pl 33", ".po 3", ".mt 1", ".mb 1", "ab cd", "", "", "efg", ".pa",
             ".pl 66", ".mt 3", ".po 0", std::string(85, 'W'), "\tx"});
  EXPECT_EQ(PageSizes(pdf), std::vector<std::string>(2, testing::kA4Size));
  const testing::Grid half = testing::A4Grid(33);
  const testing::Grid full_page = testing::A4Grid(66);
  const std::vector<Word> words = WordsOf(pdf);
  const auto at = [](const Word& w, double x) {
    return std::abs(w.x_min - x) < 0.05;
  };
  const Word ab = Find(words, "ab");
  const Word cd = Find(words, "cd");
  const Word efg = Find(words, "efg");
  EXPECT_EQ(ab.page, 1);
  EXPECT_TRUE(at(ab, half.X(3))) << ab.x_min;
  EXPECT_TRUE(at(cd, half.X(6))) << cd.x_min;
  EXPECT_NEAR(efg.y_min - ab.y_min, half.Y(4) - half.Y(1), 0.05);
  // A full row ends at the page's right edge: no drift along it.
  const Word full = Find(words, std::string(85, 'W'));
  EXPECT_EQ(full.page, 2);
  EXPECT_TRUE(at(full, full_page.X(0))) << full.x_min;
  EXPECT_NEAR(full.x_max, full_page.X(85), 0.1);
  EXPECT_TRUE(at(Find(words, "x"), full_page.X(8)));
  // Line 4 of the second page against line 2 of the first.
  EXPECT_NEAR(full.y_min - ab.y_min, full_page.Y(3) - half.Y(1), 0.05);
}

// Each character has its column whatever its glyph's own advance: in a
// proportional face too, behind narrow letters, bold or not, the words
// stand on their columns (to a fraction of one: the PDF keeps the glyphs'
// own widths and moves each to its place).
TEST_F(PdfRendererTest, TheColumnsHoldInAProportionalFace) {
  const std::string pdf = PdfOf({".po 0",
                                 "iiiiiiiiii WWWW \x02"
                                 "iiiiiiiiii\x02 WWWW"},
                                "DejaVu Sans");
  const testing::Grid grid = testing::A4Grid(66);
  std::vector<double> at;
  for (const Word& w : WordsOf(pdf)) {
    if (w.text == "WWWW") at.push_back(w.x_min);
  }
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], grid.X(11), 0.5);
  EXPECT_NEAR(at[1], grid.X(27), 0.5);
}

// A row at elite pitch: twelve characters an inch from the page offset,
// its 18 columns as wide as the 15 of the sheet right of the offset.
TEST_F(PdfRendererTest, AMarginTextAtElitePitch) {
  std::string bytes;
  PdfRenderer pdf(
      [&bytes](std::string_view b) {
        bytes.append(b);
        return true;
      },
      SheetOf(Paper::kA4));
  Paginator paginator(pdf, MarginFit::kOneRow);
  for (const std::string& line : std::vector<std::string>{
           ".po 70", ".mb 1", ".fo " + std::string(18, 'e'), "text"}) {
    paginator.TakeLine(line);
  }
  paginator.Finish();
  pdf.Finish();
  dir.Put("elite.pdf", bytes);
  const testing::Grid grid = testing::A4Grid(66);
  const std::vector<Word> words = WordsOf(dir.path() + "/elite.pdf");
  const Word elite = Find(words, std::string(18, 'e'));
  EXPECT_NEAR(elite.x_min, grid.X(70), 0.05);
  EXPECT_NEAR(elite.x_max - elite.x_min, grid.scale * 18 * 6, 0.1);
  EXPECT_NEAR(elite.x_max, grid.X(85), 0.1);
}

// Every code of code page 437 in one face: drawn, not replaced by another
// font's glyph, and found again as its character.
TEST_F(PdfRendererTest, CodePage437IsDrawnInTheFaceAndFoundAgain) {
  std::vector<std::string> lines = {".op", ".po 0"};
  for (int row = 0; row < 8; ++row) {
    std::string line;
    for (int code = row * 32; code < row * 32 + 32; ++code) {
      line += std::string("\x1B") + static_cast<char>(code) + "\x1C";
    }
    lines.push_back(line);
  }
  const std::string pdf = PdfOf(lines);
  for (const std::string& font : FontsOf(pdf)) {
    EXPECT_EQ(font, "DejaVuSansMono");
  }
  const std::string text = PageText(pdf, 1);
  for (int code = 0; code < 256; ++code) {
    std::string shown;
    cp437::AppendUtf8(shown, cp437::ToUnicode(static_cast<std::uint8_t>(code)));
    if (shown == " " || code == 0xFF) continue;  // blanks
    EXPECT_NE(text.find(shown), std::string::npos) << code << " " << shown;
  }
}

TEST_F(PdfRendererTest, AFailedWriteFailsThePdf) {
  std::string bytes;
  PdfRenderer pdf(
      [&bytes](std::string_view b) {
        if (bytes.size() > 1000) return false;
        bytes.append(b);
        return true;
      },
      SheetOf(Paper::kA4));
  Paginator paginator(pdf);
  for (int i = 0; i < 200; ++i) paginator.TakeLine("line " + std::to_string(i));
  paginator.Finish();
  pdf.Finish();
  EXPECT_EQ(pdf.Error(), runtime::kDiskWrite);
}

}  // namespace
}  // namespace wordstar
