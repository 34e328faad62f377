// The reference pipeline for one line: the stages one after another, each
// over the whole line, the upper-case copy made anew after every stage that
// may have changed what the next one reads, and the masks removed one
// character at a time.
#include <string>

#include "engine/reference/reference.h"
#include "text/strings.h"

namespace reference {

void TransformLine(engine::LineState& line_state) {
  if (line_state.line.empty()) return;
  reference::Mask(line_state);
  if (line_state.settings.compact) reference::CompactBlanks(line_state);
  // The case, the nesting and the spelling work on the line between two
  // framing blanks, which go again before the masks do.
  line_state.line = " " + line_state.line + " ";
  reference::ApplyLetterCase(line_state);
  line_state.upper_line =
      text::Upper(line_state.line);  // of the cased line, for the nesting
  if (line_state.settings.indent) reference::IndentByNesting(line_state);
  line_state.upper_line = text::Upper(
      line_state.line);  // of the re-indented line, for the spelling
  reference::SpellKeywords(line_state);
  line_state.line.erase(0, 1);
  line_state.line.pop_back();
  reference::Unmask(line_state.line);
}

}  // namespace reference
