/*
 * Words the report of a run as strings that carry their own line end, and leaves the printing to
 * the caller.
 */
#include "formatter/run_summary.h"

namespace formatter {

namespace {

std::string Counted(std::size_t n, std::string_view one,
                    std::string_view many) {
  // Only 1 takes the singular, so 0 gives "0 files".
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string RunSummary::Text(bool changes_nothing) const {
  const auto count = [this](Kind kind) {
    // The kind's value is the index: kFailed is 3, the last of the four slots, so a further kind
    // needs a longer array.
    return counts_[static_cast<std::size_t>(kind)];
  };
  std::string text =
      Counted(count(Kind::kFormatted), "file", "files") +
      (changes_nothing ? " would be formatted, " : " formatted, ") +
      std::to_string(count(Kind::kUnchanged)) + " unchanged";
  if (count(Kind::kPassedOver) > 0) {
    text += ", " + std::to_string(count(Kind::kPassedOver)) + " passed over";
  }
  if (count(Kind::kFailed) > 0) {
    text += ", " + std::to_string(count(Kind::kFailed)) + " failed";
  }
  return text + "\n";
}

std::string FormattedLine(std::string_view name, long long lines) {
  return "formatted " + std::string(name) + " (" +
         Counted(static_cast<std::size_t>(lines), "line", "lines") + ")\n";
}

}  // namespace formatter
