// What the read-ahead makes of the formatter's sources in each mode: their
// new text to put in place (--in-place) or to show (--stdout), whether it
// differs (--check), their diff (--diff); each source with its own settings
// and lines.  A source that failed before it was read, or standard input,
// is left for its turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formatter/options.h"
#include "formatter/source_text.h"
#include "formatter/sources.h"
#include "read_ahead/read_ahead.h"

namespace formatter {

// The transform of each source: its style and settings, its keyword lookup,
// and where only some lines may change, those.  count_lines: whether the
// lines of each source are counted where its style would not count them
// anyway (see SourceFormat).  sources must outlive it.
class SourceFormats {
 public:
  SourceFormats(const std::vector<Source>& sources, bool count_lines);
  // REQUIRES: source i has its keyword lookup (no failure before it).
  const rewrite::TextTransform& operator[](std::size_t i) const {
    return *formats_[i];
  }

 private:
  std::vector<std::unique_ptr<const SourceFormat>> formats_;
};

// Whether a source that looks binary (binary_source.h) is passed over:
// unless it was named and named binary files are taken (take_named: --force,
// or --stdout); standard input never is.
bool PassesOverBinary(const Source& source, bool take_named);

// The job of mode over sources with formats, which must outlive it; what
// it makes of a source is what the mode shows of it, or puts in its place.
// A source that PassesOverBinary and looks binary, as read, is made nothing of
// and marked passed over (read_ahead::Ahead::passed_over).
std::unique_ptr<read_ahead::Job> JobOf(Mode mode,
                                       const std::vector<Source>& sources,
                                       const SourceFormats& formats,
                                       bool force);

// The same job, but that leaves a source that failed before it was read,
// and standard input, for its turn: job must outlive it.
std::unique_ptr<read_ahead::Job> ReadingAhead(
    const read_ahead::Job& job, const std::vector<Source>& sources);

}  // namespace formatter
