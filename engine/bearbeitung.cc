// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.  Modes N, G and U make the upper-case copy and the
// new line in one pass; mode K, with its exponent rule that looks at both
// neighbours, keeps the passes of the literal form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/acht_bytes.h"
#include "engine/engine.h"
#include "engine/referenz.h"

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

// Mode N: the first letter of each run of letters upper case, the rest lower
// case; then the digits that follow a '$' without a break upper case.
void Normieren(unsigned char* zeile, unsigned char* zeile2, std::size_t n) {
  unsigned buchstabe_davor = 0;
  bool hexflag = false;
  for (std::size_t i = 0; i < n; ++i) {
    // Masked text and blanks: no letters, no hexadecimal digits, no '$'.
    while (i + 8 <= n && acht::Ohne_Text(acht::Lade(zeile + i))) {
      std::memcpy(zeile2 + i, zeile + i, 8);
      buchstabe_davor = 0;
      hexflag = false;
      i += 8;
    }
    if (i == n) break;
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
      Normieren(zeile, zeile2, n);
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
