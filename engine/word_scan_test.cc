#include "engine/word_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {

namespace {

std::vector<std::pair<std::size_t, std::size_t>> RunsOf(const std::string& s) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  ScanWordRuns(
      s, [&runs](WordRun run) { runs.emplace_back(run.start, run.length); });
  return runs;
}

// A run ends at the first byte that is no identifier character wherever it
// lies among the eight the scan looks at together: each length and offset,
// with each neighbour of the identifier ranges and a masked letter as stop.
TEST(ScanWordRuns, RunEndsAtEachStopInEveryPosition) {
  const std::string stops = {'@', '[', '/',  ':',    '^',    '`',   'a',
                             ' ', ';', '\0', '\xC1', '\xDF', '\xB0'};
  const std::string word_chars = "AZ09_QX";
  for (const char stop : stops) {
    for (std::size_t offset = 0; offset < 9; ++offset) {
      for (std::size_t length = 1; length <= 20; ++length) {
        std::string s(offset, '.');
        for (std::size_t k = 0; k < length; ++k)
          s += word_chars[k % word_chars.size()];
        s += stop;
        s += "+.B";  // one more run behind the stop
        s += std::string(9, '\xA0');
        const std::vector<std::pair<std::size_t, std::size_t>> expected = {
            {offset, length}, {offset + length + 3, 1}};
        EXPECT_EQ(RunsOf(s), expected)
            << "stop " << int(static_cast<unsigned char>(stop)) << " offset "
            << offset << " length " << length;
      }
    }
  }
}

TEST(ScanWordRuns, RunToTheEndOfTheLine) {
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string s = " " + std::string(length, 'K');
    EXPECT_EQ(RunsOf(s),
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, length}}))
        << length;
  }
}

}  // namespace

}  // namespace engine
