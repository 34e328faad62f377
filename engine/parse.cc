// The masking stage: the line's strings and comments masked by the shared
// scan, with the umlaut conversion when it is on.
#include <cstddef>

#include "engine/comment_scan.h"
#include "engine/engine.h"

std::size_t Parse_In_Puffer(Zeilenzustand& z) {
  const std::size_t n = z.Zeile.size();
  // Every character may need a marker; a long line gets only the room its
  // characters can need, so that it does not touch twice its length.  Behind
  // the room for the first framing blank, and with room for the last one and
  // the indentation, so that the line that the buffer becomes does not move.
  const std::size_t room =
      n > kLongLine ? MaskedLengthBound(z.Zeile.data(), n, z.Einst.Deutschflag)
                    : 2 * n;
  if (z.Puffer.size() < 1 + room + kLineMargin) z.Puffer.resize(1 + room + kLineMargin);
  return MaskText(z.Zeile.data(), n, z.open_text, z.Einst.Deutschflag,
                  z.Puffer.data() + 1);
}

void Parse(Zeilenzustand& z) {
  const std::size_t laenge = Parse_In_Puffer(z);
  z.Zeile.assign(z.Puffer.data() + 1, laenge);
}
