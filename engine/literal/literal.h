// The stages of the line engine and the pipeline in their plain, literal
// form: each step as the rules state it, one search or one pass at a time.
// The engine's own stages do the same work in fewer passes; the tests hold
// them against these on generated and real text.
#pragma once

#include <string>

#include "engine/engine.h"

namespace literal {

void Mask(LineState& z);
void CompactBlanks(LineState& z);
void ApplyLetterCase(LineState& z);
void IndentByNesting(LineState& z);
void SpellKeywords(LineState& z);
void Unmask(std::string& line);

// The pipeline for one line with the stages above.
void TransformLine(LineState& z);

}  // namespace literal
