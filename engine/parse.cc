// The masking stage: the line's strings and comments masked by the shared
// scan, with the umlaut conversion when it is on.
#include <cstddef>

#include "engine/comment_scan.h"
#include "engine/engine.h"

std::size_t Parse_In_Puffer(Zeilenzustand& z) {
  const std::size_t n = z.Zeile.size();
  // Every character may need a marker; the work buffer only grows.
  if (z.Puffer.size() < 2 * n) z.Puffer.resize(2 * n);
  return MaskText(z.Zeile.data(), n, z.open_text, z.Einst.Deutschflag,
                  z.Puffer.data());
}

void Parse(Zeilenzustand& z) {
  const std::size_t laenge = Parse_In_Puffer(z);
  z.Zeile.assign(z.Puffer.data(), laenge);
}
