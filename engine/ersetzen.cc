// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.  The words are looked up in
// the pass's hash index, which finds what the binary search finds.
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/acht_bytes.h"
#include "engine/engine.h"

namespace {

struct Tafeln {
  std::array<bool, 256> buchstabe{};
  std::array<bool, 256> zeichen{};
  constexpr Tafeln() {
    for (int c = 0; c < 256; ++c) {
      buchstabe[c] = c >= 'A' && c <= 'Z';
      zeichen[c] = InZeichen(static_cast<char>(c));
    }
  }
};
constexpr Tafeln kTafel;

}  // namespace

void Ersetzen(Zeilenzustand& z) {
  const std::size_t n = z.Zeile2.size();
  if (n == 0) return;
  const auto* s = reinterpret_cast<const unsigned char*>(z.Zeile2.data());
  const std::size_t letzte = n - 1;
  std::size_t p = 0;
  for (;;) {
    // A word begins at a letter, whatever stands in front of it.
    while (p + 8 <= letzte && acht::Ohne_Text(acht::Lade(s + p))) p += 8;
    while (p < letzte && !kTafel.buchstabe[s[p]]) ++p;
    if (!kTafel.buchstabe[s[p]]) return;
    const std::size_t m = p;
    ++p;
    while (p < n && kTafel.zeichen[s[p]]) ++p;
    if (p - m <= Lenprocs) {
      const std::string_view id(z.Zeile2.data() + m, p - m);
      if (const std::size_t k = z.Index.Suche(id); k != 0) {
        // The spelling has the length of the key and so of the word.
        std::memcpy(z.Zeile.data() + m, z.Wb.Neu[k].view().data(), p - m);
      }
    }
    if (p >= letzte) return;
  }
}

void Ersetzen_In_Laeufen(Zeilenzustand& z) {
  // A word begins at the first letter of a run and takes the rest of it.
  const auto* s = reinterpret_cast<const unsigned char*>(z.Zeile2.data());
  for (const Wortlauf& l : z.Laeufe) {
    const std::size_t ende = l.anfang + l.laenge;
    std::size_t m = l.anfang;
    while (m < ende && !kTafel.buchstabe[s[m]]) ++m;
    if (m == ende || ende - m > Lenprocs) continue;
    const std::string_view id(z.Zeile2.data() + m, ende - m);
    if (const std::size_t k = z.Index.Suche(id); k != 0) {
      std::memcpy(z.Zeile.data() + m, z.Wb.Neu[k].view().data(), ende - m);
    }
  }
}
