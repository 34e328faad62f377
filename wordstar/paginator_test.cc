#include "wordstar/paginator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wordstar/page_setup.h"
#include "wordstar/text_decoder.h"
#include "wordstar/wordstar_test_util.h"

namespace wordstar {
namespace {

using testing::Marked;
using testing::PagesOf;
using testing::RowsOf;

const std::string kFooter =
    ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 25.12.2026\tSeite - # -\t"
    "Datei : C:\\TP\\PROGRAMM\\DEMO.PAS";

// Line i of a listing as morandex writes it.
std::string ListingLine(int i) {
  const std::string number = std::to_string(i);
  return std::string(4 - number.size(), ' ') + number +
         ": \x04"
         "begin\x04 x;";
}

std::vector<std::string> Listing(int count) {
  std::vector<std::string> lines = {".pl 66", ".po 6", ".rm 72",
                                    ".mt 0",  ".mb 4", kFooter};
  for (int i = 1; i <= count; ++i) lines.push_back(ListingLine(i));
  return lines;
}

// The row the paginator makes of a listing line (^D as {d:...}).
std::string ListingRow(int line, int i) {
  return std::to_string(line) + "@6:" + ListingLine(i).substr(0, 6) +
         "{d:begin} x;";
}

// Rows as Marked shows them.
std::vector<std::string> MarkedRows(const std::vector<StyledText>& rows) {
  std::vector<std::string> marked;
  for (const StyledText& row : rows) marked.push_back(Marked(row));
  return marked;
}

std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(PaginatorTest, TheListingHasSixtyTwoLinesAPageAndItsFooterOnLine65) {
  const std::vector<Page> pages = PagesOf(Listing(130));
  ASSERT_EQ(pages.size(), 3u);
  const int text_rows[] = {62, 62, 6};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pages[p].number, p + 1);
    EXPECT_EQ(pages[p].length, 66);
    const std::vector<std::string> text = RowsOf(pages[p], RowKind::kText);
    ASSERT_EQ(text.size(), static_cast<std::size_t>(text_rows[p]));
    EXPECT_EQ(text.front(), ListingRow(1, 62 * p + 1));
    EXPECT_EQ(text.back(), ListingRow(text_rows[p], 62 * p + text_rows[p]));
    // The tabs go to columns 48 and 64; wider than the 79 columns right of
    // the offset, the footer goes on behind its last blank on line 66.
    const std::string number = std::to_string(p + 1);
    EXPECT_EQ(
        RowsOf(pages[p], RowKind::kFooter),
        (std::vector<std::string>{
            "65@6:Pascal KAVENDOR/TOBRIN Ausdruck vom 25.12.2026  Seite - " +
                number + " -     Datei : ",
            "66@6:C:\\TP\\PROGRAMM\\DEMO.PAS"}));
  }
}

TEST(PaginatorTest, WithoutDotCommandsThePageIsWordStarsWithItsNumber) {
  const std::vector<Page> pages = PagesOf(Numbered(1, 60));
  ASSERT_EQ(pages.size(), 2u);
  // .mt 3, .mb 8: 55 lines of text from line 4, offset 8; the number at
  // column 33 of line 61, two blank lines below the text.
  EXPECT_EQ(RowsOf(pages[0], RowKind::kText).front(), "4@8:line 1");
  EXPECT_EQ(RowsOf(pages[0], RowKind::kText).back(), "58@8:line 55");
  EXPECT_EQ(RowsOf(pages[1], RowKind::kText).size(), 5u);
  EXPECT_EQ(RowsOf(pages[1], RowKind::kFooter),
            std::vector<std::string>{"61@8:" + std::string(32, ' ') + "2"});
  EXPECT_TRUE(RowsOf(pages[0], RowKind::kHeader).empty());
}

// Where the header and the footer go in their margins, with the page's
// number for '#'.
TEST(PaginatorTest, HeaderAndFooterStandInTheirMargins) {
  struct Case {
    std::vector<std::string> setup;
    std::vector<std::string> header;
    std::vector<std::string> footer;
  };
  const std::string wide(100, 'w');
  const Case cases[] = {
      // WordStar's margins: .mt 3, .hm 2 puts the header on line 1.
      {{".he Page #", ".fo - # -"}, {"1@8:Page 1"}, {"61@8:- 1 -"}},
      {{".mt 6", ".hm 1", ".mb 3", ".fm 0", ".he #", ".fo #"},
       {"5@8:1"},
       {"64@8:1"}},
      // Margins too small for .hm and .fm: the rows move into them.
      {{".mt 2", ".hm 5", ".mb 2", ".fm 5", ".he h", ".fo f"},
       {"1@8:h"},
       {"66@8:f"}},
      // No room at all: a margin of no lines prints nothing.
      {{".mt 0", ".mb 0", ".he h", ".fo f"}, {}, {}},
      // A footer of two rows in a margin of one keeps its first.
      {{".mb 1", ".po 5", ".fo " + wide}, {}, {"66@5:" + wide.substr(0, 80)}},
      // Tabs count from the page offset; emphasis as on a line.
      {{".po 0",
        ".fo a\tb\x02"
        "c\x02"},
       {},
       {"61@0:a       b{b:c}"}},
      // Without text the commands cancel; .op leaves the number out.
      {{".he h", ".he", ".fo f", ".fo"},
       {},
       {"61@8:" + std::string(32, ' ') + "1"}},
      {{".op"}, {}, {}},
      {{".op", ".pg", ".pc 1", ".po 2"}, {}, {"61@2:1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.setup;
    lines.push_back("text");
    const std::vector<Page> pages = PagesOf(lines);
    ASSERT_EQ(pages.size(), 1u);
    SCOPED_TRACE(c.setup.back());
    EXPECT_EQ(RowsOf(pages[0], RowKind::kHeader), c.header);
    EXPECT_EQ(RowsOf(pages[0], RowKind::kFooter), c.footer);
  }
}

TEST(PaginatorTest, PageBreaksNumbersAndSettingsTakeEffectAtTheNextPage) {
  std::vector<std::string> lines = {".pl 10", ".mt 1", ".mb 2", ".fm 0",
                                    ".fo #"};
  lines.push_back("a");
  lines.push_back(".pa");
  lines.push_back(".pa");  // a page without text yet: no empty page
  lines.push_back(".PN 7");
  lines.push_back("b");
  lines.push_back(".mt 3");  // the page began: counts from the next one
  lines.push_back(".he head");
  lines.push_back(".fo last #");  // the footer in force at the end counts
  lines.push_back("c");
  lines.push_back(".cp 6");  // 5 lines left: a new page
  lines.push_back("d");
  lines.push_back(".cp 2");  // 4 lines left
  lines.push_back("e");
  const std::vector<Page> pages = PagesOf(lines);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(RowsOf(pages[0], RowKind::kText),
            std::vector<std::string>{"2@8:a"});
  EXPECT_EQ(RowsOf(pages[0], RowKind::kFooter),
            std::vector<std::string>{"9@8:1"});
  EXPECT_EQ(pages[1].number, 7);
  EXPECT_EQ(RowsOf(pages[1], RowKind::kText),
            (std::vector<std::string>{"2@8:b", "3@8:c"}));
  EXPECT_TRUE(RowsOf(pages[1], RowKind::kHeader).empty());
  EXPECT_EQ(RowsOf(pages[1], RowKind::kFooter),
            std::vector<std::string>{"9@8:last 7"});
  EXPECT_EQ(pages[2].number, 8);
  EXPECT_EQ(RowsOf(pages[2], RowKind::kHeader),
            std::vector<std::string>{"1@8:head"});
  EXPECT_EQ(RowsOf(pages[2], RowKind::kText),
            (std::vector<std::string>{"4@8:d", "5@8:e"}));
}

TEST(PaginatorTest, DotCommandsArePrintedNeverAndUnknownOnesChangeNothing) {
  const std::vector<Page> pages =
      PagesOf({".. a comment", ".ig ignored", ".xx unknown", ".rm 20", ".pl x",
               ".mt -1", ".mb 99999", ".", ".p", ".pl60", ".PO 2", " .po 9",
               "x.pa", "   1: .pa"});
  ASSERT_EQ(pages.size(), 1u);
  // .pl60 and .PO 2 are read; the malformed ones change nothing, and a
  // dot anywhere but the first column is text.
  EXPECT_EQ(pages[0].length, 60);
  EXPECT_EQ(
      RowsOf(pages[0], RowKind::kText),
      (std::vector<std::string>{"4@2: .po 9", "5@2:x.pa", "6@2:   1: .pa"}));
}

TEST(PaginatorTest, ALineWiderThanTheSheetGoesOnInTheNextRowsOfThePage) {
  std::vector<std::string> lines = {".pl 10", ".mt 0", ".mb 0", ".po 5"};
  for (int i = 1; i <= 8; ++i) lines.push_back("l" + std::to_string(i));
  // 80 columns right of the offset: broken behind the blank at 60.
  lines.push_back(std::string(60, 'a') + " " + std::string(100, 'b'));
  lines.push_back("next");
  const std::vector<Page> pages = PagesOf(lines);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> first = RowsOf(pages[0], RowKind::kText);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[8], "9@5:" + std::string(60, 'a') + " ");
  EXPECT_EQ(first[9], "10@5:" + std::string(80, 'b'));
  EXPECT_EQ(
      RowsOf(pages[1], RowKind::kText),
      (std::vector<std::string>{"1@5:" + std::string(20, 'b'), "2@5:next"}));
}

// A listing's line goes on under its text, marked in the number column;
// the rows count as lines of the page, and what does not fit goes on at
// the top of the next.
TEST(PaginatorTest, AListingLineGoesOnUnderItsTextAcrossThePageEnd) {
  std::vector<std::string> lines = {".pl 10", ".mt 0", ".mb 0", ".po 5"};
  for (int i = 1; i <= 8; ++i) lines.push_back(ListingLine(i));
  // 80 columns right of the offset, 74 behind the number.
  lines.push_back("   9: " + std::string(60, 'a') + " " +
                  std::string(100, 'b'));
  lines.push_back("  10: next");
  const std::vector<Page> pages = PagesOf(lines);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> first = RowsOf(pages[0], RowKind::kText);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[8], "9@5:   9: " + std::string(60, 'a') + " ");
  EXPECT_EQ(first[9], "10@5:   \u21AA  " + std::string(74, 'b'));
  EXPECT_EQ(RowsOf(pages[1], RowKind::kText),
            (std::vector<std::string>{"1@5:   \u21AA  " + std::string(26, 'b'),
                                      "2@5:  10: next"}));
}

TEST(PaginatorTest, SplitLineIntoRowsGoesOnBehindTheLineNumber) {
  struct Case {
    std::string text;
    int columns;
    std::vector<std::string> rows;
  };
  const std::string mark = "\u21AA";
  const Case cases[] = {
      {"   1: ab", 8, {"   1: ab"}},
      {"  12: abcdefghij", 12, {"  12: abcdef", "   " + mark + "  ghij"}},
      {"12345: abcdefghij", 14, {"12345: abcdefg", "    " + mark + "  hij"}},
      // Behind a blank where that leaves the row half full, in each row.
      {"   1: aaaa bbbbbbbb cc",
       12,
       {"   1: aaaa ", "   " + mark + "  bbbbbb", "   " + mark + "  bb cc"}},
      {"   1: \x04"
       "abcdefgh\x04",
       12,
       {"   1: {d:abcdef}", "   " + mark + "  {d:gh}"}},
      // No line number: on from the first column, as any text.
      {"abc: defghijkl", 8, {"abc: ", "defghijk", "l"}},
      {"  x: defghijkl", 8, {"  x: ", "defghijk", "l"}},
      {"  12:defghijkl", 8, {"  12:def", "ghijkl"}},
      // Too narrow for the number and as much text.
      {"   1: abcdefgh", 11, {"   1: abcde", "fgh"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkedRows(SplitLineIntoRows(DecodeText(c.text), c.columns)),
              c.rows)
        << c.text;
  }
}

// On paper a header or footer wider than the sheet is one row: its file
// name shortened from the left, else at elite pitch as well, else on in
// the next rows after all.
TEST(PaginatorTest, OnPaperAWideMarginTextIsFittedIntoOneRow) {
  const std::string listing =
      "Pascal KAVENDOR/TOBRIN Ausdruck vom 25.12.2026\tSeite - # -\tDatei : ";
  const std::string shown =
      "Pascal KAVENDOR/TOBRIN Ausdruck vom 25.12.2026  Seite - 1 -     "
      "Datei : ";
  struct Case {
    std::vector<std::string> setup;
    std::vector<std::string> header;
    std::vector<std::string> footer;
  };
  const Case cases[] = {
      // The listing's: 79 columns at pica, 94 at elite.
      {{".po 6", ".mb 4", ".fo " + listing + "C:\\TP\\PROGRAMM\\DEMO.PAS"},
       {},
       {"65@6/12:" + shown + "...\\PROGRAMM\\DEMO.PAS"}},
      {{".po 6", ".mb 4",
        ".fo " + listing + "/home/anna/kunden/src/KUNDEN.PAS"},
       {},
       {"65@6/12:" + shown + ".../src/KUNDEN.PAS"}},
      {{".po 6", ".mb 4", ".fo " + listing + "/src/DEMO.PAS"},
       {},
       {"65@6/12:" + shown + "/src/DEMO.PAS"}},
      // Shortened at pica where that is enough, to the last column.
      {{".po 0",
        ".fo " + std::string(60, 'x') + " /usr/local/src/project/NAME.PAS"},
       {},
       {"61@0:" + std::string(60, 'x') + " .../src/project/NAME.PAS"}},
      // The path runs from its first blank-led separator, blanks and all.
      {{".po 70", ".he /My Files/a/X.PAS"}, {"1@70:.../a/X.PAS"}, {}},
      {{".po 70", ".fo " + std::string(16, 'x')},
       {},
       {"61@70/12:" + std::string(16, 'x')}},
      // Not even the name fits: on in the next rows.
      {{".po 70", ".fo /d/" + std::string(20, 'n')},
       {},
       {"61@70:/d/" + std::string(12, 'n'), "62@70:" + std::string(8, 'n')}},
      {{".fo Seite #"}, {}, {"61@8:Seite 1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.setup;
    lines.push_back(".op");
    lines.push_back("text");
    const std::vector<Page> pages = PagesOf(lines, MarginFit::kOneRow);
    ASSERT_EQ(pages.size(), 1u);
    SCOPED_TRACE(c.setup.back());
    EXPECT_EQ(RowsOf(pages[0], RowKind::kHeader), c.header);
    EXPECT_EQ(RowsOf(pages[0], RowKind::kFooter), c.footer);
  }
}

TEST(PaginatorTest, SplitIntoRowsKeepsEveryCharacter) {
  struct Case {
    std::string text;
    int columns;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", 5, {""}},
      {"abcde", 5, {"abcde"}},
      {"abcdef", 5, {"abcde", "f"}},
      {"abc defgh", 5, {"abc ", "defgh"}},
      // A blank that would leave the row less than half full is no break.
      {"a bcdefgh", 5, {"a bcd", "efgh"}},
      {"ab  cd", 3, {"ab ", " cd"}},
      {"xyz", 0, {"x", "y", "z"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkedRows(SplitIntoRows(DecodeText(c.text), c.columns)), c.rows)
        << c.text;
  }
}

// Set-ups that leave no room still print every line, one page after
// another, and an empty document is one page with its footer.
TEST(PaginatorTest, DegenerateSetUpsAndEmptyDocumentsStillPrint) {
  const std::vector<Page> one_line = PagesOf({".pl 1", "a", "b", "c"});
  ASSERT_EQ(one_line.size(), 3u);
  EXPECT_EQ(RowsOf(one_line[2], RowKind::kText),
            std::vector<std::string>{"1@8:c"});

  const std::vector<Page> margins = PagesOf({".mt 70", ".mb 70", "a", "b"});
  ASSERT_EQ(margins.size(), 2u);
  EXPECT_EQ(RowsOf(margins[1], RowKind::kText),
            std::vector<std::string>{"66@8:b"});

  const std::vector<Page> offset = PagesOf({".po 200", "ab"});
  ASSERT_EQ(offset.size(), 1u);
  EXPECT_EQ(RowsOf(offset[0], RowKind::kText),
            (std::vector<std::string>{"4@84:a", "5@84:b"}));

  const std::vector<Page> empty = PagesOf({".fo only #"});
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(RowsOf(empty[0], RowKind::kText).size(), 0u);
  EXPECT_EQ(RowsOf(empty[0], RowKind::kFooter),
            std::vector<std::string>{"61@8:only 1"});
}

// Any bytes at all: every row on the page and on the sheet, no page
// holding more lines than it has, whichever way margin texts are fitted.
TEST(PaginatorTest, ArbitraryBytesGiveWellFormedPages) {
  std::mt19937 random(20261225);
  const std::string commands[] = {".pl ", ".mt ", ".mb ", ".hm ", ".fm ",
                                  ".po ", ".pc ", ".pa",  ".cp ", ".pn ",
                                  ".he ", ".fo ", ".op",  ".pg"};
  for (int document = 0; document < 200; ++document) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(random() % 300);
    for (int i = 0; i < count; ++i) {
      std::string line;
      if (random() % 4 == 0) {
        line = commands[random() % std::size(commands)] +
               std::to_string(random() % 120);
      }
      const std::size_t length =
          random() % 8 == 0 ? random() % 400 : random() % 30;
      for (std::size_t j = 0; j < length; ++j) {
        line.push_back(static_cast<char>(random() % 256));
      }
      lines.push_back(line);
    }
    for (const MarginFit fit : {MarginFit::kWrap, MarginFit::kOneRow}) {
      for (const Page& page : PagesOf(lines, fit)) {
        ASSERT_GE(page.length, 1);
        ASSERT_LE(page.length, kLongestPage);
        int previous = 0;
        for (const Row& row : page.rows) {
          ASSERT_GT(row.line, previous);
          ASSERT_LE(row.line, page.length);
          // The offset at pica, the text at its own pitch: within the
          // sheet's 8.5 inches.
          const int text = static_cast<int>(row.text.size());
          ASSERT_LE(row.offset * row.pitch + text * kCharactersPerInch,
                    kPaperColumns * row.pitch);
          ASSERT_EQ(row.text.chars.size(), row.text.emphasis.size());
          previous = row.line;
        }
      }
    }
  }
}

}  // namespace
}  // namespace wordstar
