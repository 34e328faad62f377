/*
 * Checks MatchLines on small texts with lines added, joined, split or missing, and on two lines in
 * swapped order.
 */
#include "bench/fidelity/line_match.h"

#include <gtest/gtest.h>

namespace fidelity {
namespace {

constexpr std::size_t kNo = kUnmatched;

TEST(LineMatchTest, MatchesTheLongestCommonRunOfLinesInOrder) {
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::size_t> match;
  } cases[] = {
      {{"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
      {{"a", "b", "c"}, {"", "a", "b", "c"}, {1, 2, 3}},  // a line put in
      {{"if a then", "b;", "c"},
       {"if a then b;", "c"},
       {kNo, kNo, 1}},                            // lines joined
      {{"a b", "c"}, {"a", "b", "c"}, {kNo, 2}},  // a line split
      {{"x", "a", "x", "y"}, {"a", "x", "y"}, {kNo, 0, 1, 2}},
      {{}, {"a"}, {}},
      {{"a"}, {}, {kNo}},
  };
  // In the fifth case the first "x" stays unmatched: pairing it with the only "x" of after would
  // leave "a" out and match two lines instead of three.
  for (const auto& c : cases) EXPECT_EQ(MatchLines(c.before, c.after), c.match);
}

TEST(LineMatchTest, MatchesOnlyOneOfTwoCrossedLines) {
  // The two lines cannot both be matched in order, so either of the longest answers is accepted.
  const std::vector<std::size_t> match = MatchLines({"b", "a"}, {"a", "b"});
  EXPECT_TRUE(match == std::vector<std::size_t>({1, kNo}) ||
              match == std::vector<std::size_t>({kNo, 0}));
}

}  // namespace
}  // namespace fidelity
