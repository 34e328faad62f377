#include "engine/rewritten_line.h"

#include <cstddef>
#include <string>

#include "engine/engine.h"

namespace engine {

void TakeLine(LineState& line_state, const char* text, std::size_t length) {
  if (line_state.rewritten.size() <= kLongLine) {
    line_state.line.assign(text, length);
    return;
  }
  // A long line is moved to the front of its work space, which becomes the
  // line: it is not copied, and no room is kept for the next one.
  line_state.rewritten.erase(
      0, static_cast<std::size_t>(text - line_state.rewritten.data()));
  line_state.rewritten.resize(length);
  line_state.line.swap(line_state.rewritten);
  std::string().swap(line_state.rewritten);
}

void FinishLine(LineState& line_state, const RewrittenLine& rewritten) {
  TakeLine(line_state, rewritten.text, rewritten.length);
}

}  // namespace engine
