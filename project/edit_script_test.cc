#include "project/edit_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace project {
namespace {

using Lines = std::vector<std::string_view>;

TEST(DiffLines, EndEachLineAtAnLfAndKeepEveryOtherByte) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a\n"}},
      {"\n\n", {"\n", "\n"}},
      {"a\r\nb", {"a\r\n", "b"}},
      {"a\rb\r", {"a\rb\r"}},
      {std::string("n\0\xFF\n\x1A", 5),
       {std::string_view("n\0\xFF\n", 4), "\x1A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DiffLines(c.text), c.lines);
}

TEST(EditScript, NamesWhatIsDeletedAndInsertedBetweenTheSharedLines) {
  struct Case {
    Lines old_lines;
    Lines new_lines;
    std::vector<Change> changes;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"a", "b"}, {"a", "b"}, {}},
      {{}, {"a", "b"}, {{0, 0, 0, 2}}},
      {{"a", "b"}, {}, {{0, 2, 0, 0}}},
      {{"a", "b"}, {"c", "d", "e"}, {{0, 2, 0, 3}}},
      // x stands only in the old text and z only in the new one.
      {{"a", "x", "b", "y", "c"},
       {"a", "b", "z", "c"},
       {{1, 2, 1, 1}, {3, 4, 2, 3}}},
      {{"a", "b", "c"}, {"a", "b", "c", "d"}, {{3, 3, 3, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditScript(c.old_lines, c.new_lines), c.changes);
  }
}

// The number of lines two texts can share, by the textbook table.
std::size_t LongestCommon(const Lines& a, const Lines& b) {
  std::vector<std::vector<std::size_t>> t(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1
                                     : std::max(t[i - 1][j], t[i][j - 1]);
    }
  }
  return t[a.size()][b.size()];
}

// Changes give the new text when applied, and the lines between them are
// equal.
Lines Apply(const Lines& old_lines, const Lines& new_lines,
            const std::vector<Change>& changes) {
  Lines out;
  std::size_t at = 0;
  for (const Change& c : changes) {
    out.insert(out.end(), old_lines.begin() + at,
               old_lines.begin() + c.old_begin);
    out.insert(out.end(), new_lines.begin() + c.new_begin,
               new_lines.begin() + c.new_end);
    at = c.old_end;
  }
  out.insert(out.end(), old_lines.begin() + at, old_lines.end());
  return out;
}

TEST(EditScript, ChangesAsFewLinesAsCanBe) {
  std::mt19937 random(7);
  const std::vector<std::string> words = {"a", "b", "c", "d", "e", "f"};
  for (int round = 0; round < 300; ++round) {
    // Small alphabets for lines both texts share, wide ones for lines that
    // only one of them holds.
    const auto text = [&](std::size_t alphabet) {
      Lines lines(random() % 14);
      for (std::string_view& l : lines) l = words[random() % alphabet];
      return lines;
    };
    const Lines a = text(2 + round % 3);
    const Lines b = text(2 + round % 5);
    const std::vector<Change> changes = EditScript(a, b);
    std::size_t edited = 0;
    std::size_t old_at = 0;
    std::size_t new_at = 0;
    for (const Change& c : changes) {
      // In order, apart, within the texts, and each changing something.
      ASSERT_LE(old_at, c.old_begin);
      ASSERT_LE(new_at, c.new_begin);
      ASSERT_LE(c.old_end, a.size());
      ASSERT_LE(c.new_end, b.size());
      EXPECT_TRUE(c.old_begin < c.old_end || c.new_begin < c.new_end);
      edited += c.old_end - c.old_begin + c.new_end - c.new_begin;
      old_at = c.old_end + 1;
      new_at = c.new_end + 1;
    }
    EXPECT_EQ(Apply(a, b, changes), b) << "round " << round;
    EXPECT_EQ(edited, a.size() + b.size() - 2 * LongestCommon(a, b))
        << "round " << round;
  }
}

}  // namespace
}  // namespace project
