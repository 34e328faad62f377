// The pass that rewrites a line: the blank compaction, the case mode, the
// block keywords the nesting counts and the dictionary's spellings, applied
// to each character in that order as the pass reads the line once and
// writes it once (engine/rewrite_pass.cc).
#pragma once

#include "engine/block_keywords.h"
#include "engine/rewritten_line.h"

namespace engine {

struct LineState;

// Rewrites line_state.line into line_state.rewritten, reading it masked (engine/masking.h) from
// where a string or comment opens or stands open, and leaves its upper-case
// copy in line_state.upper_line (a long line's in line_state.buffer).  findings: room for what
// the pass finds, filled when the nesting is on.
RewrittenLine RewriteLine(LineState& line_state,
                          nesting::LineFindings& findings);

}  // namespace engine
