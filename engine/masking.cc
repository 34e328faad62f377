#include "engine/masking.h"

#include <cstddef>

#include "engine/comment_scan.h"
#include "engine/engine.h"

namespace engine {

MaskedLine MaskLine(LineState& line_state) {
  const std::size_t n = line_state.line.size();
  // Every character may need a marker; a long line gets only the room its
  // characters can need, so that it does not touch twice its length.
  const std::size_t room =
      n > kLongLine
          ? MaskedLengthBound(line_state.line.data(), n, line_state.umlauts)
          : MaskedRoom(n, line_state.umlauts);
  if (line_state.buffer.size() < room + kSlack)
    line_state.buffer.resize(room + kSlack);
  return {MaskText(line_state.line.data(), n, line_state.open_text,
                   line_state.umlauts, line_state.buffer.data())};
}

void Mask(LineState& line_state) {
  const MaskedLine masked = MaskLine(line_state);
  line_state.line.assign(line_state.buffer.data(), masked.length);
}

}  // namespace engine
