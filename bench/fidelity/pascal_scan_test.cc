/*
 * Checks the scan with tables of short texts: splitting, the lookup of reserved words,
 * normalizing, and the comment state at the start of lines. Rows of several lines show what
 * carries over from one line to the next, which an open comment does and an open string does not.
 */
#include "bench/fidelity/pascal_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fidelity {
namespace {

TEST(PascalScanTest, SplitsLinesAtLineFeeds) {
  const struct {
    // The case owns its text, so the views that SplitLines returns stay valid during the
    // comparison.
    std::string text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a\r", "b\r"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(PascalScanTest, TellsReservedWordsInAnyCase) {
  for (const char* word :
       {"begin", "BEGIN", "End", "resourcestring", "xor", "and"}) {
    EXPECT_TRUE(IsReservedWord(word)) << word;
  }
  // "resourcestrings" has 15 characters, one more than the longest reserved word, and so is turned
  // down by its length alone.
  for (const char* word :
       {"", "beginx", "writeln", "integer", "resourcestrings", "a"}) {
    EXPECT_FALSE(IsReservedWord(word)) << word;
  }
}

// Lines normalized one after another, each read from where the one before
// left off.
TEST(PascalScanTest, NormalizesProgramTextOnly) {
  // Several rows hold the same word in both roles: in "$DO ... #13 Do" the first is part of a
  // number and stays, the last is program text and is lowered.
  const struct {
    std::vector<std::string_view> lines;
    std::vector<std::string> normalized;
  } cases[] = {
      {{"  BEGIN WriteLn(X) End;"}, {"begin WriteLn(X) end;"}},
      {{"\t If a Then"}, {"if a then"}},
      {{"s := 'BEGIN'' End'; // Begin"}, {"s := 'BEGIN'' End'; // Begin"}},
      {{"x := 'Begin"}, {"x := 'Begin"}},  // a string open at the line's end
      {{"{ Begin", "  End } End"}, {"{ Begin", "End } end"}},
      {{"(* Then *) Then"}, {"(* Then *) then"}},
      {{"(*) Then", "Then *) Then"}, {"(*) Then", "Then *) then"}},
      {{"(**) Then { Do } Do"}, {"(**) then { Do } do"}},
      {{"{ x *) Then", "} Then"}, {"{ x *) Then", "} then"}},
      {{"s := '{'; Then", "'}' End"}, {"s := '{'; then", "'}' end"}},
      {{"{ it's } Then"}, {"{ it's } then"}},
      {{"&Begin := $DO + 1E5 + #13 Do"}, {"&Begin := $DO + 1E5 + #13 do"}},
      {{"Beginner.Endless := Begin_"}, {"Beginner.Endless := Begin_"}},
  };
  for (const auto& c : cases) {
    // A new scanner for each case keeps a comment left open in one row from reaching the next.
    LineScanner scan;
    std::vector<std::string> got;
    for (std::string_view line : c.lines) got.push_back(scan.Normalize(line));
    EXPECT_EQ(got, c.normalized) << c.lines.front();
  }
}

// In the second case "*" and ")" stand on separate lines and do not close the comment, because the
// closing text is looked for within one line.
TEST(PascalScanTest, FindsTheLinesThatBeginInsideAComment) {
  const struct {
    std::vector<std::string_view> lines;
    std::vector<bool> inside;
  } cases[] = {
      {{"a { b", "c", "} d", "e"}, {false, true, true, false}},
      {{"(* a", "*", ")", "*) b", "c"}, {false, true, true, true, false}},
      {{"// { a", "b"}, {false, false}},
      {{"'{' a", "b"}, {false, false}},
      {{"{ a } (* b", "c *)", "d"}, {false, true, false}},
      {{"{", "", "}"}, {false, true, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BeginsInComment(c.lines), c.inside) << c.lines.front();
}

}  // namespace
}  // namespace fidelity
