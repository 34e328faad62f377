#include "engine/rewritten_line.h"

#include <cstddef>
#include <string>

#include "engine/engine.h"

namespace engine {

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

void FinishLine(LineState& z, const RewrittenLine& rewritten) {
  TakeLine(z, rewritten.text, rewritten.length);
}

}  // namespace engine
