// A run whose caller takes only some lines of the new text and keeps the
// others as they are.  The lines it keeps are where they will stand: the
// lines it takes are placed against them (the lines of a comment with the
// line that opened it, a continuation with its statement), and they alone
// show the house style, since the lines it takes show only what an earlier
// run or an editor made of them.  So a range formatted again comes out as
// it did, and as formatting the whole file makes it where the lines kept
// are in the house style.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "structured/structured_style.h"
#include "structured/tokenizer.h"

namespace structured {

class PartialRun {
 public:
  // Every line changes.
  PartialRun() = default;
  // The lines of changing change, the others are kept; lines past the end
  // of source are none of its.  Empty: every line changes.
  PartialRun(const Source& source, std::span<const LineSpan> changing);

  // Whether the caller keeps line as it is.
  bool Keeps(std::uint32_t line) const {
    return !changing_.empty() && !changing_[line];
  }
  // Whether the whitespace of line shows the house style: a line kept, or
  // any line where no line of program text that is not blank is kept.
  bool Shows(std::uint32_t line) const { return all_show_ || Keeps(line); }

 private:
  std::vector<bool> changing_;  // empty: every line
  bool all_show_ = true;
};

}  // namespace structured
