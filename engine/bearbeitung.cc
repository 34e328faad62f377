// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.  Modes N, G and U make the upper-case copy and the
// new line in one pass; mode K, with its exponent rule that looks at both
// neighbours, keeps the passes of the literal form.
#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "engine/referenz.h"

namespace {

// The letters of this stage: only 'A'..'Z' of the upper-case copy.  Masked
// text, markers and code page 437 letters are not letters.
inline bool IstBuchstabe(unsigned char c) { return static_cast<unsigned>(c - 'A') < 26u; }

inline unsigned char Gross(unsigned char c) {
  return static_cast<unsigned>(c - 'a') < 26u ? static_cast<unsigned char>(c - 0x20) : c;
}

inline bool IstHexziffer(unsigned char c) {
  return static_cast<unsigned>(c - '0') < 10u || static_cast<unsigned>(c - 'A') < 6u;
}

// Mode N: the first letter of each run of letters upper case, the rest lower
// case; then the digits that follow a '$' without a break upper case.
void Normieren(const unsigned char* s, unsigned char* zeile,
               unsigned char* zeile2, std::size_t n) {
  bool buchstabe_davor = false;
  bool hexflag = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = s[i];
    const unsigned char gross = Gross(c);
    zeile2[i] = gross;
    const bool buchstabe = IstBuchstabe(gross);
    unsigned char neu = c;
    if (buchstabe) neu = buchstabe_davor ? static_cast<unsigned char>(gross + 0x20) : gross;
    buchstabe_davor = buchstabe;
    if (!IstHexziffer(gross)) hexflag = false;
    if (neu == '$') hexflag = true;
    zeile[i] = hexflag ? gross : neu;
  }
}

}  // namespace

void Bearbeitung(Zeilenzustand& z) {
  if (z.Einst.Bearbeit == 'K') {
    referenz::Bearbeitung(z);
    return;
  }
  const std::size_t n = z.Zeile.size();
  z.Zeile2.resize(n);
  auto* zeile = reinterpret_cast<unsigned char*>(z.Zeile.data());
  auto* zeile2 = reinterpret_cast<unsigned char*>(z.Zeile2.data());
  switch (z.Einst.Bearbeit) {
    case 'N':
      Normieren(zeile, zeile, zeile2, n);
      break;
    case 'G':
      // Upper case throughout; the hexadecimal rule then changes nothing.
      for (std::size_t i = 0; i < n; ++i) zeile[i] = zeile2[i] = Gross(zeile[i]);
      break;
    default:  // 'U': the line stays as it was typed, numbers included
      for (std::size_t i = 0; i < n; ++i) zeile2[i] = Gross(zeile[i]);
      break;
  }
}
