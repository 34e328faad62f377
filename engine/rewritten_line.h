// The hand-off from the pass over a line (engine/rewrite_pass.h) to the
// nesting's decision (engine/nesting.h): the rewritten line, behind room for
// its indentation, with what the nesting reads of it, and the last step of
// either, which puts the line back into the line state.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/block_keywords.h"

namespace engine {

struct LineState;

// The rewritten line, length characters at text in line_state.rewritten (which has
// room for an indentation in front of them), its upper-case copy (masked
// text and markers as bytes of 0x80 and above) and what the nesting tests
// need.
struct RewrittenLine {
  char* text;
  std::size_t length;
  std::string_view upper_line;
  const nesting::LineFindings& findings;
};

// Puts the length characters at text, which lie in line_state.rewritten, into line_state.line.
void TakeLine(LineState& line_state, const char* text, std::size_t length);
// Puts the rewritten line into line_state.line with the indentation it has.
void FinishLine(LineState& line_state, const RewrittenLine& rewritten);

}  // namespace engine
