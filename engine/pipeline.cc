// The pipeline for one line: the stages in their order, each handed what the
// one before it left.
#include "engine/pipeline.h"

#include <string>
#include <vector>

#include "dos/text_file.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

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

void UnframeAndUnmask(SpelledLine spelled) {
  // In one pass: the first character is the framing blank or the extra blank
  // of the indentation, the last one the framing blank.
  UnmaskRange(spelled.line, 1, spelled.line.size() - 1);
}

void TransformLine(LineState& z) {
  if (z.line.empty()) return;
  // The buffer keeps the text as it was read until the framed line is
  // exchanged with it.
  const FramedLine framed = CompactAndFrame(z, MaskLine(z));
  const bool long_line = framed.line.size() > kLongLine;
  if (long_line)
    std::string().swap(z.buffer);  // the text as read is not needed
  // Room for the indentation, so that the copy does not move when it grows.
  z.upper_line.reserve(framed.line.size() + kLineMargin);
  const CasedLine cased = CaseLine(z, framed);
  const NestedLine nested =
      z.settings.indent ? IndentLine(z, cased) : SkipNesting(cased);
  UnframeAndUnmask(SpellLine(z, nested));
  if (long_line) {
    std::string().swap(z.upper_line);
    std::vector<WordRun>().swap(z.runs);
  }
}

void TranslateLine(LineState& z, dos::TextFile& target) {
  TransformLine(z);
  dos::Check(target.WriteLine(z.line), steps::kTranslateLine);
}
