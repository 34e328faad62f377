// The reference forms of the line engine's stages and of its pipeline, which
// the tests and the fuzz target of the line hold the engine against: each step
// as plain as the rule it applies, one search or one pass at a time, on the
// line state of the engine.  The engine does the same work in one pass over
// the line (engine/rewrite_pass.cc); no product code links these.
#pragma once

#include <string>

#include "engine/engine.h"

namespace reference {

// '0'..'9', 'A'..'Z', '_': the identifier characters of upper_line.  Written
// out here rather than read from text/char_class.h, so that a wrong class in
// that table makes the stages and their reference forms disagree.
constexpr bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
}

void Mask(engine::LineState& line_state);
void CompactBlanks(engine::LineState& line_state);
void ApplyLetterCase(engine::LineState& line_state);
void IndentByNesting(engine::LineState& line_state);
void SpellKeywords(engine::LineState& line_state);
void Unmask(std::string& line);

// The pipeline for one line with the stages above.
void TransformLine(engine::LineState& line_state);

}  // namespace reference
