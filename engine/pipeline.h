// The line pipeline: at most two passes over each line and the nesting
// decision between the line's text and its indentation.  What a step leaves
// for the next is the type it returns, which only the next one takes.
//
//   1. RewriteLine (engine/rewrite_pass.h) reads the line once and writes,
//      into line_state.rewritten, the line as it is written: compacted when the
//      settings ask for it, in the case mode's spelling, with the
//      dictionary's spellings.  It reads the line masked (MaskLine,
//      engine/masking.h: strings and comments masked by the scan of
//      engine/comment_scan.h into line_state.buffer) from where a string or comment
//      opens or stands open, and as it is up to there.  On its way it leaves
//      the upper-case copy of the line and what the nesting tests need
//      (RewrittenLine, engine/rewritten_line.h).
//   2. IndentLine (engine/nesting.h) gives the line its leading blanks by
//      the nesting tests, or FinishLine leaves them when the nesting is off;
//      either puts the line back into line_state.line.
//
// The stages keep their order in the pass: each character is compacted,
// then cased, then counted for the nesting, then spelled, as if each stage
// had seen the whole line before the next one began.
#pragma once

#include "engine/engine.h"

namespace engine {

// Transforms line_state.line in place through every stage; does not write it.
void TransformLine(LineState& line_state);

}  // namespace engine
