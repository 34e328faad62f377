#include "engine/masking.h"

#include <cstddef>

#include "engine/comment_scan.h"
#include "engine/engine.h"

namespace engine {

MaskedLine MaskLine(LineState& z) {
  const std::size_t n = z.line.size();
  // Every character may need a marker; a long line gets only the room its
  // characters can need, so that it does not touch twice its length.
  const std::size_t room =
      n > kLongLine
          ? MaskedLengthBound(z.line.data(), n, z.umlauts)
          : MaskedRoom(n, z.umlauts);
  if (z.buffer.size() < room + kSlack) z.buffer.resize(room + kSlack);
  return {MaskText(z.line.data(), n, z.open_text, z.umlauts,
                   z.buffer.data())};
}

void Mask(LineState& z) {
  const MaskedLine masked = MaskLine(z);
  z.line.assign(z.buffer.data(), masked.length);
}

}  // namespace engine
