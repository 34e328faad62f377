// The reference pipeline for one line: the stages one after another, each
// over the whole line, the upper-case copy made anew after every stage that
// may have changed what the next one reads, and the masks removed one
// character at a time.
#include <string>

#include "engine/reference/reference.h"
#include "text/strings.h"

namespace reference {

void TransformLine(engine::LineState& z) {
  if (z.line.empty()) return;
  reference::Mask(z);
  if (z.settings.compact) reference::CompactBlanks(z);
  // The case, the nesting and the spelling work on the line between two
  // framing blanks, which go again before the masks do.
  z.line = " " + z.line + " ";
  reference::ApplyLetterCase(z);
  z.upper_line = text::Upper(z.line);  // of the cased line, for the nesting
  if (z.settings.indent) reference::IndentByNesting(z);
  z.upper_line = text::Upper(z.line);  // of the re-indented line, for the spelling
  reference::SpellKeywords(z);
  z.line.erase(0, 1);
  z.line.pop_back();
  reference::Unmask(z.line);
}

}  // namespace reference
