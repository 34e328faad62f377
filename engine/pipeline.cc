// The pipeline for one line: the passes in their order, each handed what the
// one before it left.
#include "engine/pipeline.h"

#include <string>
#include <vector>

#include "dos/text_file.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

void FinishLine(LineState& z, const RewrittenLine& rewritten) {
  TakeLine(z, rewritten.text, rewritten.length);
}

void TakeLine(LineState& z, const char* text, std::size_t length) {
  if (z.rewritten.size() <= kLongLine) {
    z.line.assign(text, length);
    return;
  }
  // A long line is moved to the front of its work space, which becomes the
  // line: it is not copied, and no room is kept for the next one.
  z.rewritten.erase(0, static_cast<std::size_t>(text - z.rewritten.data()));
  z.rewritten.resize(length);
  z.line.swap(z.rewritten);
  std::string().swap(z.rewritten);
}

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

void TranslateLine(LineState& z, dos::TextFile& target) {
  TransformLine(z);
  dos::Check(target.WriteLine(z.line), steps::kTranslateLine);
}
