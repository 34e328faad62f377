#include "dictionary/schluessel_ordnen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

// The partitioning sort as the keyword loader has always had it: left half
// first, both by recursion.
void Sort_Referenz(Schluesselliste& l, std::size_t L, std::size_t R) {
  auto& e = l.entries;
  std::size_t I = L;
  std::size_t J = R;
  const std::uint32_t X = e[(L + R) / 2].rank;
  do {
    while (e[I].rank < X) ++I;
    while (X < e[J].rank) --J;
    if (I <= J) {
      std::swap(e[I], e[J]);
      ++I;
      --J;
    }
  } while (I <= J);
  if (L < J) Sort_Referenz(l, L, J);
  if (I < R) Sort_Referenz(l, I, R);
}

// Moves the rest of the list down over the first of two equal keys.
void Doppelte_Referenz(Schluesselliste& l) {
  auto& e = l.entries;
  std::size_t I = 1;
  while (I < l.Maxi) {
    if (e[I].rank == e[I + 1].rank) {
      for (std::size_t k = I; k < l.Maxi; ++k) e[k] = e[k + 1];
      --l.Maxi;
    } else {
      ++I;
    }
  }
}

// Entries that their second field tells apart (the line number) while many
// share a rank, so that a different survivor shows.
Schluesselliste Zufallsliste(std::mt19937& zufall, std::size_t n,
                             unsigned schluessel) {
  Schluesselliste l;
  for (std::size_t i = 0; i < n; ++i) {
    l.Anhaengen({static_cast<std::uint32_t>(zufall() % schluessel),
                 static_cast<std::uint32_t>(i)});
  }
  return l;
}

bool operator==(const LineEntry& a, const LineEntry& b) {
  return a.rank == b.rank && a.lower_case == b.lower_case;
}

TEST(Sort, GivesTheSameExchangesAsTheRecursiveForm) {
  std::mt19937 zufall(99);
  for (int runde = 0; runde < 500; ++runde) {
    const std::size_t n = zufall() % 60;
    Schluesselliste eigen = Zufallsliste(zufall, n, 1 + zufall() % 12);
    Schluesselliste referenz = eigen;
    Quicksort(eigen);
    if (referenz.Maxi >= 2) Sort_Referenz(referenz, 1, referenz.Maxi);
    for (std::size_t i = 1; i <= eigen.Maxi; ++i) {
      ASSERT_TRUE(eigen.entries[i] == referenz.entries[i]) << i;
      if (i > 1) {
        ASSERT_LE(eigen.entries[i - 1].rank, eigen.entries[i].rank);
      }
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
      ASSERT_TRUE(eigen.entries[i] == referenz.entries[i]) << i;
      if (i > 1) {
        ASSERT_LT(eigen.entries[i - 1].rank, eigen.entries[i].rank);
      }
    }
  }
}

TEST(SpellingOf, GivesBackEverySpellingOfAKey) {
  for (const char* spelling : {"", "WriteLn", "writeln", "a_b9Z", "x\xE4y",
                               "abcdefghijklmnopqrstu"}) {
    const Procstring s(spelling);
    std::string key(spelling);
    for (char& c : key) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
    EXPECT_EQ(SpellingOf(Procstring(key), LowerCaseOf(s)), s) << spelling;
  }
}

}  // namespace
