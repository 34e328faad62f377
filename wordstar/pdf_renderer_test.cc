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

constexpr double kColumn = 7.2;  // points: ten characters an inch
constexpr double kLine = 12;     // points: six lines an inch

class PdfRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ExpectPoppler(); }

  // The PDF of a document given as its lines, in the scratch directory.
  std::string PdfOf(const std::vector<std::string>& lines,
                    const std::string& face = kListingFace) {
    std::string bytes;
    PdfRenderer pdf(
        [&bytes](std::string_view b) {
          bytes.append(b);
          return true;
        },
        face);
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

TEST_F(PdfRendererTest, PagesAreAsLongAsTheirLinesAndTextStandsOnItsColumns) {
  const std::string pdf = PdfOf({".pl 33", ".po 3", ".mt 1", ".mb 1", "ab cd",
                                 "", "", "efg", ".pa", ".pl 66", ".mt 3", ".po 0",
                                 std::string(85, 'W'), "\tx"});
  EXPECT_EQ(PageSizes(pdf),
            (std::vector<std::string>{"612 x 396", "612 x 792"}));
  const std::vector<Word> words = WordsOf(pdf);
  const auto at = [](const Word& w, double x) {
    return std::abs(w.x_min - x) < 0.05;
  };
  const Word ab = Find(words, "ab");
  const Word cd = Find(words, "cd");
  const Word efg = Find(words, "efg");
  EXPECT_EQ(ab.page, 1);
  EXPECT_TRUE(at(ab, 3 * kColumn)) << ab.x_min;
  EXPECT_TRUE(at(cd, 6 * kColumn)) << cd.x_min;
  EXPECT_NEAR(efg.y_min - ab.y_min, 3 * kLine, 0.05);
  // A full row ends at the sheet's edge: no drift along it.
  const Word full = Find(words, std::string(85, 'W'));
  EXPECT_EQ(full.page, 2);
  EXPECT_TRUE(at(full, 0)) << full.x_min;
  EXPECT_NEAR(full.x_max, 612, 0.1);
  EXPECT_TRUE(at(Find(words, "x"), 8 * kColumn));
  // Line 4 of the second page against line 2 of the first.
  EXPECT_NEAR(full.y_min - ab.y_min, 2 * kLine, 0.05);
}

// Each character has its column whatever its glyph's own advance: in a
// proportional face too, behind narrow letters, bold or not, the words
// stand on their columns (to a fraction of one: the PDF keeps the glyphs'
// own widths and moves each to its place).
TEST_F(PdfRendererTest, TheColumnsHoldInAProportionalFace) {
  const std::string pdf = PdfOf(
      {".po 0", "iiiiiiiiii WWWW \x02" "iiiiiiiiii\x02 WWWW"}, "DejaVu Sans");
  std::vector<double> at;
  for (const Word& w : WordsOf(pdf)) {
    if (w.text == "WWWW") at.push_back(w.x_min);
  }
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 11 * kColumn, 0.5);
  EXPECT_NEAR(at[1], 27 * kColumn, 0.5);
}

TEST_F(PdfRendererTest, EmphasisIsTheBoldFaceAndTheUnderlineOfTheSameFont) {
  struct Case {
    std::string line;
    std::set<std::string> fonts;
  };
  const Case cases[] = {
      {"plain", {"DejaVuSansMono"}},
      {"   1: \x04" "begin\x04 x", {"DejaVuSansMono", "DejaVuSansMono-Bold"}},
      {"\x02" "bold\x02", {"DejaVuSansMono-Bold"}},
      {"\x13" "under\x13", {"DejaVuSansMono"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontsOf(PdfOf({".op", c.line})), c.fonts) << c.line;
  }
  // Below the baseline (9.6 points into the line), where capitals leave
  // the paper white, only the underlined word has ink.
  const std::string pdf = PdfOf({".po 0", ".mt 0", "PLAIN \x13ULINE\x13 PLAIN"});
  EXPECT_EQ(DarkPixels(pdf, 1, 0, 9.9, 5 * kColumn, kLine), 0);
  EXPECT_GT(DarkPixels(pdf, 1, 6 * kColumn, 9.9, 11 * kColumn, kLine), 10);
  EXPECT_EQ(DarkPixels(pdf, 1, 12 * kColumn, 9.9, 17 * kColumn, kLine), 0);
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
  PdfRenderer pdf([&bytes](std::string_view b) {
    if (bytes.size() > 1000) return false;
    bytes.append(b);
    return true;
  });
  Paginator paginator(pdf);
  for (int i = 0; i < 200; ++i) paginator.TakeLine("line " + std::to_string(i));
  paginator.Finish();
  pdf.Finish();
  EXPECT_EQ(pdf.Error(), runtime::kDiskWrite);
}

}  // namespace
}  // namespace wordstar
