// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.
#include <cstddef>

#include "engine/engine.h"
#include "format/strings.h"

#include "engine/referenz.h"

namespace referenz {

namespace {

// The letters of this stage: only 'A'..'Z' of the upper-case copy.  Masked
// text, markers and code page 437 letters are not letters.
bool IstBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

bool IstHexziffer(char c) { return IstZiffer(c) || (c >= 'A' && c <= 'F'); }

char Klein(char c) { return IstBuchstabe(c) ? static_cast<char>(c + 0x20) : c; }

// The first letter of each run of letters upper case, the rest lower case.
void Normieren(std::string& zeile, const std::string& zeile2) {
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    const char ch = zeile2[i];
    if (!IstBuchstabe(ch)) continue;
    zeile[i] = (i > 0 && IstBuchstabe(zeile2[i - 1])) ? Klein(ch) : ch;
  }
}

// The digits that follow a '$' without a break become upper case.
void Hexziffern_Gross(std::string& zeile, const std::string& zeile2) {
  bool hexflag = false;
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    if (!IstHexziffer(zeile2[i])) hexflag = false;
    if (zeile[i] == '$') hexflag = true;
    if (hexflag) zeile[i] = zeile2[i];
  }
}

// An 'e' between a point or digit and a sign or digit is an exponent.
void Exponenten_Gross(std::string& zeile, const std::string& zeile2) {
  const std::size_t n = zeile.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (zeile2[i] != 'E') continue;
    const bool davor = i > 0 && (zeile[i - 1] == '.' || IstZiffer(zeile[i - 1]));
    const bool dahinter = i + 1 < n && (zeile[i + 1] == '+' ||
                                        zeile[i + 1] == '-' ||
                                        IstZiffer(zeile[i + 1]));
    if (davor && dahinter) zeile[i] = 'E';
  }
}

}  // namespace

void Bearbeitung(Zeilenzustand& z) {
  z.Zeile2 = z.Zeile;
  UpperInPlace(z.Zeile2);
  switch (z.Einst.Bearbeit) {
    case 'K':
      LowerInPlace(z.Zeile);
      break;
    case 'G':
      z.Zeile = z.Zeile2;
      break;
    case 'N':
      Normieren(z.Zeile, z.Zeile2);
      break;
    default:  // 'U': the line stays as it was typed, numbers included
      return;
  }
  Hexziffern_Gross(z.Zeile, z.Zeile2);
  if (z.Einst.Bearbeit == 'K') Exponenten_Gross(z.Zeile, z.Zeile2);
}

}  // namespace referenz
