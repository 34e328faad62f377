// The pipeline for one line with the literal stages, step by step: the upper
// case copy refreshed after every stage that may have changed the line, and
// the masks removed one character at a time.
#include <string>

#include "engine/referenz.h"
#include "format/strings.h"

namespace referenz {

void Entmaskieren(std::string& Zeile) {
  std::size_t i = 0;
  while (i < Zeile.size()) {
    if (Zeile[i] == Nullz) {
      // The marked character moves into the position and is passed over.
      Zeile.erase(i, 1);
    } else {
      Zeile[i] = static_cast<char>(static_cast<unsigned char>(Zeile[i]) & 0x7F);
    }
    ++i;
  }
}

void Zeile_Transformieren(Zeilenzustand& z) {
  if (z.Zeile.empty()) return;
  referenz::Parse(z);
  if (z.Einst.Optimize) referenz::Optimieren(z);
  z.Zeile = " " + z.Zeile + " ";
  referenz::Bearbeitung(z);
  z.Zeile2 = Upper(z.Zeile);
  if (z.Einst.Schachtelflag) referenz::Schachtelung(z);
  z.Zeile2 = Upper(z.Zeile);
  referenz::Ersetzen(z);
  z.Zeile.erase(0, 1);
  z.Zeile.pop_back();
  referenz::Entmaskieren(z.Zeile);
}

}  // namespace referenz
