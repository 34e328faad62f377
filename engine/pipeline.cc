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

void TransformLine(LineState& z) {
  if (z.line.empty()) return;
  nesting::LineFindings findings;
  const RewrittenLine rewritten = RewriteLine(z, findings);
  if (z.settings.indent) {
    IndentLine(z, rewritten);
  } else {
    FinishLine(z, rewritten);
  }
  // The work space of a long line is not kept for the next one.
  if (z.buffer.size() > kLongLine) {
    std::string().swap(z.buffer);
    std::string().swap(z.upper_line);
  }
}

}  // namespace engine
