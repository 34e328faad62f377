// Nesting and indentation: the nesting depth carried from line to line and
// the leading blanks of each line, decided from the block keywords that the
// pass over the line found in it (engine/nesting.cc).
#pragma once

#include <cstdint>

namespace engine {

struct LineState;
struct RewrittenLine;

namespace nesting {

// What the nesting carries from one line to the next.
struct NestingState {
  std::uint8_t depth = 0;        // the nesting depth, wraps modulo 256
  bool in_record = false;        // inside a record, object or class declaration
  bool in_declarations = false;  // inside a VAR, CONST or LABEL section
};

}  // namespace nesting

// Gives the rewritten line its leading blanks by the nesting tests, carries
// the nesting in line_state on to the next line, and puts the line into line_state.line.
void IndentLine(LineState& line_state, const RewrittenLine& rewritten);

}  // namespace engine
