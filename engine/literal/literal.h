// The stages of the line engine and the pipeline in their plain, literal
// form: each step as the rules state it, one search or one pass at a time.
// The engine's own stages do the same work in fewer passes; the tests hold
// them against these on generated and real text.
#pragma once

#include <string>

#include "engine/engine.h"

namespace literal {

// '0'..'9', 'A'..'Z', '_': the identifier characters of upper_line.  Written
// out here rather than read from text/char_class.h, so that a wrong class in
// that table makes the stages and their literal forms disagree.
constexpr bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
}

void Mask(LineState& z);
void CompactBlanks(LineState& z);
void ApplyLetterCase(LineState& z);
void IndentByNesting(LineState& z);
void SpellKeywords(LineState& z);
void Unmask(std::string& line);

// The pipeline for one line with the stages above.
void TransformLine(LineState& z);

}  // namespace literal
