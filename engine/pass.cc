// The pass over one source file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "runtime/errors.h"
#include "text/strings.h"

namespace {

std::string LineCountMessage(long long line_count) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6lld", line_count);
  return std::string(buf) + " Zeilen";
}

}  // namespace

long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const Dictionary& dictionary) {
  LineState z(settings, dictionary);
  for (;;) {
    int err = dos::kOk;
    const bool at_end = source.Eof(err);
    dos::Check(err, "Processfile");
    if (at_end) break;
    dos::Check(source.ReadLine(z.line), "Processfile");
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

long long ProcessFile(dos::TextFile& source, dos::TextFile& target,
                      const Settings& settings, const Dictionary& dictionary) {
  const long long line_count = RunPass(source, target, settings, dictionary);
  console::Write(LineCountMessage(line_count));
  console::WriteLn();
  return line_count;
}
