#include "dictionary/schluessel_ordnen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

// The partitioning sort as the keyword loader has always had it: left half
// first, both by recursion.
void Sort_Referenz(Schluesselliste& l, std::size_t L, std::size_t R) {
  std::size_t I = L;
  std::size_t J = R;
  const Procstring X = l.Keys[(L + R) / 2];
  do {
    while (l.Keys[I] < X) ++I;
    while (X < l.Keys[J]) --J;
    if (I <= J) {
      std::swap(l.Keys[I], l.Keys[J]);
      std::swap(l.Neu[I], l.Neu[J]);
      ++I;
      --J;
    }
  } while (I <= J);
  if (L < J) Sort_Referenz(l, L, J);
  if (I < R) Sort_Referenz(l, I, R);
}

// Moves the rest of the list down over the first of two equal keys.
void Doppelte_Referenz(Schluesselliste& l) {
  std::size_t I = 1;
  while (I < l.Maxi) {
    if (l.Keys[I] == l.Keys[I + 1]) {
      for (std::size_t k = I; k < l.Maxi; ++k) {
        l.Keys[k] = l.Keys[k + 1];
        l.Neu[k] = l.Neu[k + 1];
      }
      --l.Maxi;
    } else {
      ++I;
    }
  }
}

// Entries whose spelling tells them apart (the number) while many share a
// key, so that a different survivor shows.
Schluesselliste Zufallsliste(std::mt19937& zufall, std::size_t n,
                             unsigned schluessel) {
  Schluesselliste l;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string key = std::string("K").append(
        std::to_string(zufall() % schluessel));
    l.Anhaengen(Procstring(key + "#" + std::to_string(i)), Procstring(key));
  }
  return l;
}

TEST(Sort, GivesTheSameExchangesAsTheRecursiveForm) {
  std::mt19937 zufall(99);
  for (int runde = 0; runde < 500; ++runde) {
    const std::size_t n = zufall() % 60;
    Schluesselliste eigen = Zufallsliste(zufall, n, 1 + zufall() % 12);
    Schluesselliste referenz = eigen;
    Quicksort(eigen);
    if (referenz.Maxi >= 2) Sort_Referenz(referenz, 1, referenz.Maxi);
    ASSERT_EQ(eigen.Keys, referenz.Keys);
    ASSERT_EQ(eigen.Neu, referenz.Neu);
    for (std::size_t i = 2; i <= eigen.Maxi; ++i) {
      ASSERT_LE(eigen.Keys[i - 1], eigen.Keys[i]);
    }
  }
}

TEST(Doppelte_Entfernen, KeepsTheEntriesTheMovingFormKeeps) {
  std::mt19937 zufall(7);
  for (int runde = 0; runde < 500; ++runde) {
    Schluesselliste eigen = Zufallsliste(zufall, zufall() % 40, 1 + zufall() % 8);
    Quicksort(eigen);
    Schluesselliste referenz = eigen;
    Doppelte_Entfernen(eigen);
    Doppelte_Referenz(referenz);
    ASSERT_EQ(eigen.Maxi, referenz.Maxi);
    for (std::size_t i = 1; i <= eigen.Maxi; ++i) {
      ASSERT_EQ(eigen.Keys[i], referenz.Keys[i]);
      ASSERT_EQ(eigen.Neu[i], referenz.Neu[i]);
      if (i > 1) {
        ASSERT_LT(eigen.Keys[i - 1], eigen.Keys[i]);
      }
    }
  }
}

}  // namespace
