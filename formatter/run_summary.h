// What -v says of a formatter run, in English as the rest of its command
// line: a line for each file put in place, and at the end how many files
// there were of each kind.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace formatter {

class RunSummary {
 public:
  enum class Kind {
    kFormatted,   // its new text differs (put in place, or would be)
    kUnchanged,   // its new text is its text
    kPassedOver,  // a binary file
    kFailed,
  };

  void Count(Kind kind) { ++counts_[static_cast<std::size_t>(kind)]; }

  // "3 files formatted, 40 unchanged", where nothing is changed "3 files
  // would be formatted, 40 unchanged"; then ", 2 passed over" and ", 1
  // failed" where there are any; the singular for one; a line end.
  std::string Text(bool changes_nothing) const;

 private:
  std::array<std::size_t, 4> counts_{};
};

// "formatted src/a.pas (120 lines)" and a line end.
std::string FormattedLine(std::string_view name, long long lines);

}  // namespace formatter
