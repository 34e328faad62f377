// The pipeline for one line: the passes in their order, each handed what the
// one before it left.
#include "engine/pipeline.h"

#include <string>
#include <vector>

#include "engine/eight_bytes.h"
#include "engine/engine.h"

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

void FinishLine(LineState& z, const RewrittenLine& rewritten) {
  TakeLine(z, rewritten.text, rewritten.length);
}

void TakeLine(LineState& z, const char* text, std::size_t length) {
  if (z.rewritten.size() <= kLongLine) {
    z.line.assign(text, length);
    return;
  }
  // A long line is moved to the front of its work space, which becomes the
  // line: it is not copied, and no room is kept for the next one.
  z.rewritten.erase(0, static_cast<std::size_t>(text - z.rewritten.data()));
  z.rewritten.resize(length);
  z.line.swap(z.rewritten);
  std::string().swap(z.rewritten);
}

void TransformLine(LineState& z) {
  if (z.line.empty()) return;
  nesting::LineFindings findings;
  const RewrittenLine rewritten = RewriteLine(z, findings);
  if (z.settings.indent) {
    IndentLine(z, rewritten);
  } else {
    FinishLine(z, rewritten);
  }
  // The work space of a long line is not kept for the next one.
  if (z.buffer.size() > kLongLine) {
    std::string().swap(z.buffer);
    std::string().swap(z.upper_line);
  }
}
