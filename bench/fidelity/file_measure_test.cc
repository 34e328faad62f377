/*
 * Checks the column rule, the stripping and the counts of a whole file on small Pascal texts. Most
 * of the measuring cases share kOriginal and vary either the formatted or the restored text, or
 * both, so that each expected number can be traced to the lines that differ.
 */
#include "bench/fidelity/file_measure.h"

#include <gtest/gtest.h>

namespace fidelity {
namespace {

constexpr TextChange kNone = TextChange::kNone;
constexpr TextChange kOther = TextChange::kOther;

TEST(FileMeasureTest, CountsColumnsWithTabsToTheNextMultipleOfEight) {
  // Blanks before a tab are swallowed up to the tab stop: seven blanks and a tab give 8, but eight
  // and a tab give 16. A line of blanks only has the column of its end.
  const struct {
    std::string_view line;
    std::size_t column;
  } cases[] = {
      {"x", 0},      {"  x", 2},        {"\tx", 8},          {"  \tx", 8},
      {"\t  x", 10}, {"       \tx", 8}, {"        \tx", 16}, {"   ", 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IndentColumn(c.line), c.column) << c.line;
}

TEST(FileMeasureTest, StripsOnlyTheLinesThatCount) {
  // In the comment case the line "  } y" keeps its blanks because it begins inside the comment,
  // while "  z" after it is stripped. The CR LF ends stay as they are.
  const struct {
    std::string_view original;
    std::string stripped;
  } cases[] = {
      {"  a;\n\tb;\n", "a;\nb;\n"},
      {"  a;\n  b;", "a;\nb;"},  // no LF at the end
      {"x {\n   text\n  } y\n  z\n",
       "x {\n   text\n  } y\nz\n"},        // a comment's lines
      {"  a\r\n   \r\n", "a\r\n   \r\n"},  // blank lines as they are
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripIndentation(c.original), c.stripped) << c.original;
}

const std::string_view kOriginal =
    "program p;\n"
    "begin\n"
    "  if a then\n"
    "    b;\n"
    "  { a comment\n"
    "      of two lines }\n"
    "\n"
    "end.\n";  // 6 lines count: not the blank one, nor the comment's second

TEST(FileMeasureTest, CountsWhatAFormatterKeepsAndRestores) {
  // The numbers are lines, kept, restored and within_two. Flush left, the three lines at column 0
  // are kept, the two at column 2 are still within two, and "b;" at column 4 is not, which gives
  // 3, 3 and 5. Where two lines are joined, neither "if a then" nor "b;" finds a partner, so 4
  // remain; the dropped blank line costs nothing, as it does not count. A changed identifier or
  // comment word loses that line its match, but trailing blanks do not.
  const struct {
    const char* what;
    std::string_view formatted;
    std::string_view restored;
    FileCounts counts;
  } cases[] = {
      {"the original back", kOriginal, kOriginal, {6, 6, 6, 6, kNone}},
      {"every line flush left",
       "program p;\nbegin\nif a then\nb;\n{ a comment\n      of two lines }\n\nend.\n",
       "program p;\nbegin\nif a then\nb;\n{ a comment\n      of two lines }\n\nend.\n",
       {6, 3, 3, 5, kNone}},
      {"reserved words in capitals, a line one column and one three off",
       "Program p;\nBegin\n  If a Then\n    b;\n  { a comment\n      of two lines }\n\nEnd.\n",
       "program p;\nbegin\n   if a then\n       b;\n  { a comment\n      of two lines }\n\n"
       "end.\n",
       {6, 6, 4, 5, kNone}},
      {"two lines joined, a blank line dropped",
       "program p;\nbegin\n  if a then b;\n  { a comment\n      of two lines }\nend.\n",
       "program p;\nbegin\n  if a then b;\n  { a comment\n      of two lines }\nend.\n",
       {6, 4, 4, 4, kOther}},
      {"an identifier's case changed",
       "program P;\nbegin\n  if a then\n    b;\n  { a comment\n      of two lines }\n\nend.\n",
       kOriginal,
       {6, 5, 6, 6, kOther}},
      {"trailing blanks put in",
       "program p;  \nbegin\n  if a then\n    b;\n  { a comment\n      of two lines }\n\nend.\n",
       kOriginal,
       {6, 6, 6, 6, kOther}},
      {"the last LF dropped",
       "program p;\nbegin\n  if a then\n    b;\n  { a comment\n      of two lines }\n\nend.",
       kOriginal,
       {6, 6, 6, 6, TextChange::kLastLineEnd}},
      {"a word in a comment respelled",
       "program p;\nbegin\n  if a then\n    b;\n  { A comment\n      of two lines }\n\nend.\n",
       kOriginal,
       {6, 5, 6, 6, kOther}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeasureFile(kOriginal, c.formatted, c.restored), c.counts)
        << c.what;
  }
  // The last line's end alone, where it has a CR too; a CR elsewhere is a change.
  EXPECT_EQ(MeasureFile("a;", "a;\r\n", "a;\r\n").change,
            TextChange::kLastLineEnd);
  // The first line gains a CR as well, so the difference is no longer in the last line alone.
  EXPECT_EQ(MeasureFile("a;\nb;", "a;\r\nb;\r\n", "a;\r\nb;\r\n").change,
            kOther);
  // With no formatted text to compare, everything but the number of lines stays at its default.
  EXPECT_EQ(CountedLines(kOriginal), (FileCounts{6, 0, 0, 0, kNone}));
}

TEST(FileMeasureTest, KeepsIndentationByteForByteButRestoresByColumn) {
  const std::string_view original = "begin\n\tx;\nend.\n";
  const std::string_view spaces = "begin\n        x;\nend.\n";
  // The tab and the eight blanks both reach column 8, so all 3 lines are restored, but the bytes
  // differ and only 2 are kept.
  EXPECT_EQ(MeasureFile(original, spaces, spaces),
            (FileCounts{3, 2, 3, 3, kNone}));
}

}  // namespace
}  // namespace fidelity
