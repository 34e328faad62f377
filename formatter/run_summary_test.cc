/*
 * Pins the exact wording of the summary and of the line for one formatted file, at the counts
 * where that wording changes.
 */
#include "formatter/run_summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace formatter {
namespace {

using Kind = RunSummary::Kind;

TEST(RunSummary, CountsEachKindInTheSingularForOne) {
  struct Case {
    std::vector<Kind> files;
    bool changes_nothing;
    const char* text;
  };
  // The first two counts are expected even at 0, the last two only above 0; the singular is tried
  // with one formatted file.
  const Case cases[] = {
      {{}, false, "0 files formatted, 0 unchanged\n"},
      {{Kind::kFormatted, Kind::kUnchanged},
       false,
       "1 file formatted, 1 unchanged\n"},
      {{Kind::kFormatted, Kind::kFormatted, Kind::kUnchanged},
       true,
       "2 files would be formatted, 1 unchanged\n"},
      {{Kind::kUnchanged, Kind::kPassedOver, Kind::kFailed, Kind::kFailed},
       false,
       "0 files formatted, 1 unchanged, 1 passed over, 2 failed\n"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh summary, since counts only grow and would carry over into the next.
    RunSummary summary;
    for (const Kind kind : c.files) summary.Count(kind);
    EXPECT_EQ(summary.Text(c.changes_nothing), c.text);
  }
}

TEST(RunSummary, NamesAFileFormattedWithItsLines) {
  EXPECT_EQ(FormattedLine("src/a.pas", 120),
            "formatted src/a.pas (120 lines)\n");
  EXPECT_EQ(FormattedLine("b.pas", 1), "formatted b.pas (1 line)\n");
}

}  // namespace
}  // namespace formatter
