#include "dictionary/schluessel_ordnen.h"

#include <string>
#include <utility>

Procstring SpellingOf(const Procstring& key, std::uint32_t lower_case) {
  std::string spelling(key.view());
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    if (lower_case >> i & 1u) spelling[i] = static_cast<char>(spelling[i] + ('a' - 'A'));
  }
  return Procstring(spelling);
}

std::uint32_t LowerCaseOf(const Procstring& spelling) {
  static_assert(Lenprocs <= 32, "one bit a character");
  std::uint32_t bits = 0;
  const std::string_view s = spelling.view();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 'a' && s[i] <= 'z') bits |= 1u << i;
  }
  return bits;
}

void Sort(Schluesselliste& liste, std::size_t L, std::size_t R) {
  auto& e = liste.entries;
  // The two halves of a partition are disjoint, so the order in which they
  // are sorted does not change the result.  The smaller one is sorted by
  // recursion and the larger one by the loop, which keeps the stack depth
  // logarithmic even for a hostile keyword file.
  while (L < R) {
    std::size_t I = L;
    std::size_t J = R;
    const std::uint32_t X = e[(L + R) / 2].rank;
    do {
      while (e[I].rank < X) ++I;
      while (X < e[J].rank) --J;
      if (I <= J) {
        std::swap(e[I], e[J]);
        ++I;
        --J;  // never below L - 1 >= 0
      }
    } while (I <= J);
    const bool links_offen = L < J;
    const bool rechts_offen = I < R;
    if (links_offen && rechts_offen) {
      if (J - L < R - I) {
        Sort(liste, L, J);
        L = I;
      } else {
        Sort(liste, I, R);
        R = J;
      }
    } else if (links_offen) {
      R = J;
    } else if (rechts_offen) {
      L = I;
    } else {
      return;
    }
  }
}

void Quicksort(Schluesselliste& liste) {
  if (liste.Maxi >= 2) Sort(liste, 1, liste.Maxi);
}

void Doppelte_Entfernen(Schluesselliste& liste) {
  // Moving the rest of the list down over an entry whose successor has the
  // same key keeps the last entry of every group; a single pass that keeps
  // exactly those entries gives the same list in linear time.
  auto& e = liste.entries;
  std::size_t behalten = 0;
  for (std::size_t i = 1; i <= liste.Maxi; ++i) {
    if (i < liste.Maxi && e[i].rank == e[i + 1].rank) continue;
    e[++behalten] = e[i];
  }
  liste.Maxi = behalten;
  e.resize(behalten + 1);
}
