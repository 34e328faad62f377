// The pipeline for one line with the literal stages, step by step: the upper
// case copy refreshed after every stage that may have changed the line, and
// the masks removed one character at a time.
#include <string>

#include "engine/literal/literal.h"
#include "text/strings.h"

namespace literal {

void Unmask(std::string& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == kMarker) {
      // The marked character moves into the position and is passed over.
      line.erase(i, 1);
    } else {
      line[i] = static_cast<char>(static_cast<unsigned char>(line[i]) & 0x7F);
    }
    ++i;
  }
}

void TransformLine(LineState& z) {
  if (z.line.empty()) return;
  // The steps of the engine's pipeline (engine/pipeline.h), each named by the
  // hand-off that it leaves in z.line and z.upper_line.
  literal::Mask(z);  // MaskedLine
  if (z.settings.compact) literal::CompactBlanks(z);
  z.line = " " + z.line + " ";  // FramedLine
  literal::ApplyLetterCase(z);
  z.upper_line = Upper(z.line);  // CasedLine
  if (z.settings.indent) literal::IndentByNesting(z);
  z.upper_line = Upper(z.line);  // NestedLine, without runs
  literal::SpellKeywords(z);     // SpelledLine
  z.line.erase(0, 1);
  z.line.pop_back();
  literal::Unmask(z.line);
}

}  // namespace literal
