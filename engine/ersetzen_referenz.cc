// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.
#include <cstddef>
#include <string_view>

#include "engine/engine.h"
#include "format/strings.h"

#include "engine/referenz.h"

namespace referenz {

namespace {

bool IstBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void Ersetzen(Zeilenzustand& z) {
  const std::string& zeile2 = z.Zeile2;
  const std::size_t n = zeile2.size();
  if (n == 0) return;
  const std::size_t letzte = n - 1;
  std::size_t p = 0;
  for (;;) {
    // A word begins at a letter, whatever stands in front of it.
    while (p < letzte && !IstBuchstabe(zeile2[p])) ++p;
    if (!IstBuchstabe(zeile2[p])) return;
    const std::size_t m = p;
    ++p;
    while (p < n && InZeichen(zeile2[p])) ++p;
    const std::string_view id(zeile2.data() + m, p - m);
    if (id.size() <= Lenprocs) {
      if (const std::size_t k = Suche_Schluessel(z.Wb, id); k != 0) {
        // The spelling has the length of the key and so of the word.
        Replace(z.Zeile, z.Wb.Neu[k].view(), m + 1);
      }
    }
    if (p >= letzte) return;
  }
}

}  // namespace referenz
