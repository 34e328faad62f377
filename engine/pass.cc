// The pass over one source file.
#include <string>

#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const Dictionary& dictionary) {
  LineState z(settings, dictionary);
  for (;;) {
    int err = dos::kOk;
    const bool at_end = source.Eof(err);
    dos::Check(err, steps::kProcessFile);
    if (at_end) break;
    dos::Check(source.ReadLine(z.line), steps::kProcessFile);
    // A file from a Linux tool keeps its line ends, so that a diff shows
    // only the lines that changed.
    if (++z.line_count == 1 && source.LastLineEnd() == dos::LineEnd::kLf) {
      target.UseLfLineEnds();
    }
    TranslateLine(z, target);
    if (z.line == "END.") break;
  }
  return z.line_count;
}
