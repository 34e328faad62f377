// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.  Modes N, G and U make the upper-case copy and the
// new line in one pass; mode K too, its exponent rule looking at both
// neighbours of each 'e'.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/acht_bytes.h"
#include "engine/engine.h"

namespace {

// Per character, in one table entry: its upper-case form (low byte), whether
// that is a letter of this stage (only 'A'..'Z': masked text, markers and code
// page 437 letters are not) and whether it is a hexadecimal digit.
constexpr unsigned kBuchstabe = 0x100;
constexpr unsigned kHexziffer = 0x200;

struct Artentafel {
  std::array<std::uint16_t, 256> art{};
  constexpr Artentafel() {
    for (unsigned c = 0; c < 256; ++c) {
      const unsigned g = c >= 'a' && c <= 'z' ? c - 0x20 : c;
      unsigned a = g;
      if (g >= 'A' && g <= 'Z') a |= kBuchstabe;
      if ((g >= '0' && g <= '9') || (g >= 'A' && g <= 'F')) a |= kHexziffer;
      art[c] = static_cast<std::uint16_t>(a);
    }
  }
};
constexpr Artentafel kArt;

inline unsigned char Gross(unsigned char c) {
  return static_cast<unsigned char>(kArt.art[c]);
}

// Mode N on eight characters at once, when no hexadecimal literal is open
// and none begins among them: each letter becomes lower case behind a letter
// and upper case elsewhere; zeile2 gets the upper-case form.  Returns whether
// the last of them is a letter.
bool Normieren_Acht(unsigned char* zeile, unsigned char* zeile2, bool davor) {
  const std::uint64_t x = acht::Lade(zeile);
  const std::uint64_t klein = acht::Zwischen(x, 'a', 'z');
  const std::uint64_t gross = acht::Zwischen(x, 'A', 'Z');
  const std::uint64_t buchstabe = klein | gross;
  // Bytes in memory order are the bytes from the lowest up.
  const std::uint64_t hinter_buchstabe =
      buchstabe << 8 | (davor ? std::uint64_t{0x80} : 0);
  const std::uint64_t oben = x - (klein >> 2);   // 0x20 off each a..z
  const std::uint64_t unten = x + (gross >> 2);  // 0x20 onto each A..Z
  const std::uint64_t alle = acht::Voll(buchstabe);
  const std::uint64_t klein_werden = acht::Voll(buchstabe & hinter_buchstabe);
  acht::Speichere(zeile2, oben);
  acht::Speichere(zeile, (unten & klein_werden) | (oben & alle & ~klein_werden) |
                             (x & ~alle));
  return (buchstabe >> 63) != 0;
}

// Mode N: the first letter of each run of letters upper case, the rest lower
// case; then the digits that follow a '$' without a break upper case.
void Normieren(unsigned char* zeile, unsigned char* zeile2, std::size_t n) {
  unsigned buchstabe_davor = 0;
  bool hexflag = false;
  std::size_t i = 0;
  while (i < n) {
    if (std::endian::native == std::endian::little && !hexflag && i + 8 <= n &&
        !acht::Hat(acht::Lade(zeile + i), '$')) {
      buchstabe_davor =
          Normieren_Acht(zeile + i, zeile2 + i, buchstabe_davor != 0) ? kBuchstabe : 0;
      i += 8;
      continue;
    }
    const unsigned char c = zeile[i];
    const unsigned a = kArt.art[c];
    const auto gross = static_cast<unsigned char>(a);
    zeile2[i] = gross;
    const unsigned buchstabe = a & kBuchstabe;
    // A letter behind a letter is lower case: bit 5 set.
    const auto neu = buchstabe != 0
                         ? static_cast<unsigned char>(gross | (buchstabe_davor >> 3))
                         : c;
    buchstabe_davor = buchstabe;
    hexflag = (hexflag && (a & kHexziffer) != 0) || c == '$';
    zeile[i] = hexflag ? gross : neu;
    ++i;
  }
}

// Mode K: lower case throughout, but the digits that follow a '$' without a
// break and the 'e' of an exponent (between a point or digit and a sign or
// digit) upper case.  Lowering and the hexadecimal rule never change a point,
// digit or sign, so the neighbours can be read as they come.
void Klein_Schreiben(unsigned char* zeile, unsigned char* zeile2, std::size_t n) {
  bool hexflag = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = zeile[i];
    const unsigned a = kArt.art[c];
    const auto gross = static_cast<unsigned char>(a);
    zeile2[i] = gross;
    hexflag = (hexflag && (a & kHexziffer) != 0) || c == '$';
    if (hexflag) {
      zeile[i] = gross;
    } else if ((a & kBuchstabe) != 0) {
      zeile[i] = gross | 0x20;
    }
    if (gross == 'E' && i > 0 && i + 1 < n) {
      const unsigned char vor = zeile[i - 1];
      const unsigned char nach = zeile[i + 1];
      if ((vor == '.' || (vor >= '0' && vor <= '9')) &&
          (nach == '+' || nach == '-' || (nach >= '0' && nach <= '9'))) {
        zeile[i] = 'E';
      }
    }
  }
}

}  // namespace

void Bearbeitung(Zeilenzustand& z) {
  const std::size_t n = z.Zeile.size();
  z.Zeile2.resize(n);
  auto* zeile = reinterpret_cast<unsigned char*>(z.Zeile.data());
  auto* zeile2 = reinterpret_cast<unsigned char*>(z.Zeile2.data());
  switch (z.Einst.Bearbeit) {
    case 'N':
      Normieren(zeile, zeile2, n);
      break;
    case 'K':
      Klein_Schreiben(zeile, zeile2, n);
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
