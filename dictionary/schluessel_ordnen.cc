#include "dictionary/schluessel_ordnen.h"

#include <utility>

void Sort(Schluesselliste& liste, std::size_t L, std::size_t R) {
  auto& keys = liste.Keys;
  auto& neu = liste.Neu;
  // The two halves of a partition are disjoint, so the order in which they
  // are sorted does not change the result.  The smaller one is sorted by
  // recursion and the larger one by the loop, which keeps the stack depth
  // logarithmic even for a hostile keyword file.
  while (L < R) {
    std::size_t I = L;
    std::size_t J = R;
    const Procstring X = keys[(L + R) / 2];
    do {
      while (keys[I] < X) ++I;
      while (X < keys[J]) --J;
      if (I <= J) {
        std::swap(keys[I], keys[J]);
        std::swap(neu[I], neu[J]);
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
  std::size_t behalten = 0;
  for (std::size_t i = 1; i <= liste.Maxi; ++i) {
    if (i < liste.Maxi && liste.Keys[i] == liste.Keys[i + 1]) continue;
    ++behalten;
    if (behalten != i) {
      liste.Keys[behalten] = liste.Keys[i];
      liste.Neu[behalten] = liste.Neu[i];
    }
  }
  liste.Maxi = behalten;
  liste.Keys.resize(behalten + 1);
  liste.Neu.resize(behalten + 1);
}
