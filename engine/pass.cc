// The pass over one source file and the pipeline of stages for one line.
#include <cstring>
#include <string>
#include <vector>

#include "dos/text_file.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/strings.h"

namespace {

// Removes the masks from line[start, end) and keeps only that part: each
// kMarker goes and the character behind it stays as it is; every other
// character loses bit 7.
void UnmaskRange(std::string& line, std::size_t start, std::size_t end) {
  char* const s = line.data();
  std::size_t out = 0;
  for (std::size_t i = start; i < end; ++i) {
    while (i + 8 <= end && eight_bytes::NoZero(eight_bytes::Load(s + i))) {
      eight_bytes::Store(s + out,
                         eight_bytes::Load(s + i) & eight_bytes::Every(0x7F));
      out += 8;
      i += 8;
    }
    if (i == end) break;
    const char c = s[i];
    if (c == kMarker) {
      if (++i < end) s[out++] = s[i];
    } else {
      s[out++] = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
    }
  }
  line.resize(out);
}

}  // namespace

void Unmask(std::string& line) { UnmaskRange(line, 0, line.size()); }

void TransformLine(LineState& z) {
  if (z.line.empty()) return;
  // Masked into the work buffer behind the room for the first framing blank,
  // compacted there, framed, and then exchanged with the line: the line is
  // never copied, and the buffer keeps the text as it was read.
  const std::size_t masked = MaskIntoBuffer(z);
  std::size_t length = masked;
  if (z.settings.compact) {
    length = CompactInto(z.buffer.data() + 1, masked, z.buffer.data() + 1);
  }
  z.buffer.resize(length + 2);
  z.buffer.front() = ' ';
  z.buffer.back() = ' ';
  z.line.swap(z.buffer);
  const bool long_line = z.line.size() > kLongLine;
  if (long_line)
    std::string().swap(z.buffer);  // the text as read is not needed
  // Room for the indentation, so that the copy does not move when it grows.
  z.upper_line.reserve(z.line.size() + kLineMargin);
  // ApplyLetterCase leaves upper_line as the upper-case copy of the line, and
  // IndentByNesting keeps it so when it re-indents: no refresh is needed.
  ApplyLetterCase(z);
  if (z.settings.indent) {
    IndentByNesting(z);
    if (z.runs_recorded) {
      SpellKeywordsInRuns(z);  // the words of the runs that the scan found
    } else {
      SpellKeywords(z);
    }
  } else {
    SpellKeywords(z);
  }
  // Unframe and unmask in one pass: the first character is the framing blank
  // or the extra blank of the indentation, the last one the framing blank.
  UnmaskRange(z.line, 1, z.line.size() - 1);
  if (long_line) {
    std::string().swap(z.upper_line);
    std::vector<WordRun>().swap(z.runs);
  }
}

void TranslateLine(LineState& z, dos::TextFile& target) {
  TransformLine(z);
  dos::Check(target.WriteLine(z.line), steps::kTranslateLine);
}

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
