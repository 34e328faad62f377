// The pipeline for one line: the passes in their order, each handed what the
// one before it left.
#include "engine/pipeline.h"

#include <string>

#include "engine/block_keywords.h"
#include "engine/engine.h"
#include "engine/nesting.h"
#include "engine/rewrite_pass.h"
#include "engine/rewritten_line.h"

namespace engine {

void TransformLine(LineState& line_state) {
  if (line_state.line.empty()) return;
  nesting::LineFindings findings;
  const RewrittenLine rewritten = RewriteLine(line_state, findings);
  if (line_state.settings.indent) {
    IndentLine(line_state, rewritten);
  } else {
    FinishLine(line_state, rewritten);
  }
  // The work space of a long line is not kept for the next one.
  if (line_state.buffer.size() > kLongLine) {
    std::string().swap(line_state.buffer);
    std::string().swap(line_state.upper_line);
  }
}

}  // namespace engine
