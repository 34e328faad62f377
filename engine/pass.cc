// The pass over one source file.
#include <string>

#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

PassResult TryPass(dos::TextFile& source, dos::TextFile& target,
                   const Settings& settings, const KeyIndex& key_index) {
  LineState z(settings, key_index);
  PassResult result;
  for (;;) {
    result.line_count = z.line_count;
    int err = runtime::kOk;
    const bool at_end = source.Eof(err);
    if (err == runtime::kOk && !at_end) err = source.ReadLine(z.line);
    if (err != runtime::kOk) {
      result.error = err;
      result.step = runtime::steps::kProcessFile;
      return result;
    }
    if (at_end) break;
    // A file from a Linux tool keeps its line ends, so that a diff shows
    // only the lines that changed.
    if (++z.line_count == 1 && source.LastLineEnd() == dos::LineEnd::kLf) {
      target.UseLfLineEnds();
    }
    TransformLine(z);
    if (const int e = target.WriteLine(z.line); e != runtime::kOk) {
      result.error = e;
      result.step = runtime::steps::kTranslateLine;
      return result;
    }
    if (z.line == "END.") break;
  }
  result.line_count = z.line_count;
  return result;
}

PassResult TryPass(dos::TextFile& source, dos::TextFile& target,
                   const Settings& settings, const Dictionary& dictionary) {
  return TryPass(source, target, settings, KeyIndex(dictionary));
}

long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const KeyIndex& key_index) {
  const PassResult result = TryPass(source, target, settings, key_index);
  runtime::Check(result.error, result.step);
  return result.line_count;
}

long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const Dictionary& dictionary) {
  return RunPass(source, target, settings, KeyIndex(dictionary));
}
