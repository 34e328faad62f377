#include "project/line_ranges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/line_range_test_util.h"

namespace project {
namespace {

TEST(ParseLineRange, TakesFirstColonLast) {
  struct Case {
    const char* value;
    LineRange range;
  };
  const Case cases[] = {
      {"1:1", {1, 1}},
      {"3:17", {3, 17}},
      {"007:9", {7, 9}},
      {"1:9223372036854775807", {1, 9223372036854775807LL}},
  };
  for (const Case& c : cases) {
    const ParsedLineRange parsed = ParseLineRange(c.value);
    EXPECT_EQ(parsed.error, "") << c.value;
    EXPECT_EQ(parsed.range, c.range) << c.value;
  }
}

TEST(ParseLineRange, RefusesWithAMessageNamingTheValue) {
  struct Case {
    const char* value;
    const char* reason;
  };
  const Case cases[] = {
      {"5", "is not FIRST:LAST"},
      {"a:b", "is not FIRST:LAST"},
      {"1:2:3", "is not FIRST:LAST"},
      {"", "is not FIRST:LAST"},
      {":", "is not FIRST:LAST"},
      {"1:", "is not FIRST:LAST"},
      {":2", "is not FIRST:LAST"},
      {"-1:2", "is not FIRST:LAST"},
      {"+1:2", "is not FIRST:LAST"},
      {" 1:2", "is not FIRST:LAST"},
      {"1:2 ", "is not FIRST:LAST"},
      {"1:9223372036854775808", "holds a number too large"},
      {"99999999999999999999:1", "holds a number too large"},
      {"0:2", "starts before line 1"},
      {"0:0", "starts before line 1"},
      {"9:3", "ends before it begins"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLineRange(c.value).error,
              "line range \"" + std::string(c.value) + "\" " + c.reason);
  }
}

TEST(MergeLineRanges, SortsAndJoinsRangesThatOverlapOrTouch) {
  struct Case {
    std::vector<LineRange> given;
    std::vector<LineRange> merged;
  };
  const Case cases[] = {
      {{}, {}},
      {{{5, 9}, {1, 2}}, {{1, 2}, {5, 9}}},
      {{{1, 3}, {4, 6}}, {{1, 6}}},
      {{{1, 3}, {5, 6}}, {{1, 3}, {5, 6}}},
      {{{4, 8}, {1, 5}, {2, 3}}, {{1, 8}}},
      {{{7, 7}, {7, 7}}, {{7, 7}}},
      {{{3, 4}, kWholeFile}, {kWholeFile}},
      {{kWholeFile, {9, 9}}, {kWholeFile}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeLineRanges(c.given), c.merged);
  }
}

// A text, what the pass made of it (here: its letters in upper case, line
// ends as the pass writes them), the number of lines the pass read, and the
// splice with every line in range: the formatted text but for a rest of
// Ctrl-Z bytes only, which the pass drops and the splice keeps.
struct Pass {
  const char* what;
  std::string original;
  std::string formatted;
  long long line_count;
  std::string every_line;
};

const std::vector<Pass>& Passes() {
  static const std::vector<Pass> passes = {
      {"CR LF", "a\r\nb\r\nc\r\n", "A\r\nB\r\nC\r\n", 3, "A\r\nB\r\nC\r\n"},
      {"LF, no final line end", "a\nb\nc", "A\nB\nC\n", 3, "A\nB\nC\n"},
      {"lone CR", "a\rb\rc\r", "A\r\nB\r\nC\r\n", 3, "A\r\nB\r\nC\r\n"},
      {"mixed, first LF", "a\nb\r\nc\rd", "A\nB\nC\nD\n", 4, "A\nB\nC\nD\n"},
      {"empty lines", "\r\n\r\nx\r\n", "\r\n\r\nX\r\n", 3, "\r\n\r\nX\r\n"},
      {"Ctrl-Z with text behind", "a\r\nb\x1Atail\r\nx",
       "A\r\nB\r\n\x1Atail\r\nx", 2, "A\r\nB\r\n\x1Atail\r\nx"},
      {"Ctrl-Z only behind", "a\r\nb\x1A\x1A", "A\r\nB\r\n", 2,
       "A\r\nB\r\n\x1A\x1A"},
      {"END. in the middle", "x\r\nend.\r\ny\nz", "X\r\nEND.\r\ny\nz", 2,
       "X\r\nEND.\r\ny\nz"},
      {"empty text", "", "", 0, ""},
      {"Ctrl-Z first",
       "\x1A"
       "a\r\n",
       "\x1A"
       "a\r\n",
       0,
       "\x1A"
       "a\r\n"},
  };
  return passes;
}

TEST(SpliceLineRanges, NoRangeGivesTheOriginalAndEveryLineTheFormattedText) {
  for (const Pass& p : Passes()) {
    EXPECT_EQ(SpliceLineRanges(p.original, p.formatted, p.line_count, {}),
              p.original)
        << p.what;
    EXPECT_EQ(
        SpliceLineRanges(p.original, p.formatted, p.line_count, {kWholeFile}),
        p.every_line)
        << p.what;
  }
}

TEST(SpliceLineRanges, FormatsOnlyTheLinesInsideTheRanges) {
  struct Case {
    std::size_t pass;
    std::vector<LineRange> ranges;
    std::string expected;
  };
  const Case cases[] = {
      {0, {{2, 2}}, "a\r\nB\r\nc\r\n"},
      {0, {{3, 3}, {1, 1}}, "A\r\nb\r\nC\r\n"},
      // The formatted line brings its line end; the others keep theirs, a
      // missing one included.
      {1, {{1, 1}}, "A\nb\nc"},
      {1, {{3, 3}}, "a\nb\nC\n"},
      {2, {{2, 2}}, "a\rB\r\nc\r"},
      {3, {{2, 3}}, "a\nB\nC\nd"},
      {4, {{3, 9}}, "\r\n\r\nX\r\n"},
      // The line in front of the Ctrl-Z gets a line end; the rest stays.
      {5, {{2, 5}}, "a\r\nB\r\n\x1Atail\r\nx"},
      {5, {{1, 1}}, "A\r\nb\x1Atail\r\nx"},
      {6, {{2, 2}}, "a\r\nB\r\n\x1A\x1A"},
      // Behind "END." nothing is formatted, inside a range or not.
      {7, {{2, 4}}, "x\r\nEND.\r\ny\nz"},
      {7, {{1, 1}}, "X\r\nend.\r\ny\nz"},
      // Lines past the end are not there.
      {0, {{4, 100}}, "a\r\nb\r\nc\r\n"},
      {8, {{1, 5}}, ""},
      {9,
       {{1, 5}},
       "\x1A"
       "a\r\n"},
  };
  for (const Case& c : cases) {
    const Pass& p = Passes()[c.pass];
    EXPECT_EQ(SpliceLineRanges(p.original, p.formatted, p.line_count, c.ranges),
              c.expected)
        << p.what << ", from line " << c.ranges.front().first;
  }
}

TEST(SpliceLineRanges, RefusesTextsThatDoNotHoldTheLinesOfThePass) {
  // The formatted text lacks a line.
  EXPECT_EQ(SpliceLineRanges("a\r\nb\r\n", "A\r\n", 2, {{1, 2}}), std::nullopt);
  // Its last line has no line end, which the pass always writes.
  EXPECT_EQ(SpliceLineRanges("a\r\nb", "A\r\nB", 2, {{1, 2}}), std::nullopt);
  // The original ends (at a Ctrl-Z) before the count.
  EXPECT_EQ(SpliceLineRanges("a\r\n\x1A"
                             "b\r\n",
                             "A\r\nB\r\n", 2, {}),
            std::nullopt);
}

// A formatted text of the same lines, such as the structured style's: each
// line of a range the formatted one, with its own line end or none; the
// others and what lies behind a Ctrl-Z the original's.
TEST(SpliceKeptLines, TakesTheRangesLinesAsTheyAre) {
  struct Case {
    const char* what;
    std::string original;
    std::string formatted;
    std::vector<LineRange> ranges;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"mixed ends, no final one",
       "a\r\nb\rc\nd",
       "A\r\nB\rC\nD",
       {{2, 2}, {4, 9}},
       "a\r\nB\rc\nD"},
      {"none", "a\nb\n", "A\nB\n", {}, "a\nb\n"},
      {"every line", "a\nb\n", "A\nB\n", {kWholeFile}, "A\nB\n"},
      {"behind a Ctrl-Z",
       "a\nb\x1A c\n d",
       "A\nB\x1A c\n d",
       {{1, 9}},
       "A\nB\x1A c\n d"},
      {"a line more", "a\nb\n", "A\nB\nC\n", {{1, 1}}, std::nullopt},
      {"a line less", "a\nb", "A\n", {{1, 1}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpliceKeptLines(c.original, c.formatted, c.ranges), c.expected)
        << c.what;
  }
  EXPECT_EQ(LineCount("a\r\nb\rc\nd"), 4);
  EXPECT_EQ(LineCount("a\n\x1A"
                      "b\n"),
            1);
  EXPECT_EQ(LineCount(""), 0);
}

}  // namespace
}  // namespace project
