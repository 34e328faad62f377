/*
 * Turns spans of lines into one flag a line, then settles once, from the lines kept, whether all
 * lines show.
 */
#include "structured/partial_run.h"

#include <algorithm>

namespace structured {

PartialRun::PartialRun(const Source& source,
                       std::span<const LineSpan> changing) {
  if (changing.empty()) return;
  const long long line_count = static_cast<long long>(source.lines.size());
  changing_.assign(source.lines.size(), false);
  for (const LineSpan& span : changing) {
    // Spans count from 1 and include both ends: 0 to 2 marks indexes 0 and 1.
    for (long long n = std::max(span.first, 1LL);
         n <= std::min(span.last, line_count); ++n)
      changing_[static_cast<std::size_t>(n - 1)] = true;
  }
  for (std::uint32_t n = 0; n < source.lines.size(); ++n) {
    const Line& l = source.lines[n];
    if (!changing_[n] && !l.blank() && !l.past_end) all_show_ = false;
  }
}

}  // namespace structured
