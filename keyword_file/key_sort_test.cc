#include "keyword_file/key_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace keyword_file {

namespace {

// The partitioning sort as the keyword loader has always had it: left half
// first, both by recursion.
void SortLiteral(KeyList& l, std::size_t L, std::size_t R) {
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
  if (L < J) SortLiteral(l, L, J);
  if (I < R) SortLiteral(l, I, R);
}

// Moves the rest of the list down over the first of two equal keys.
void RemoveDuplicatesLiteral(KeyList& l) {
  auto& e = l.entries;
  std::size_t I = 1;
  while (I < l.count) {
    if (e[I].rank == e[I + 1].rank) {
      for (std::size_t k = I; k < l.count; ++k) e[k] = e[k + 1];
      --l.count;
    } else {
      ++I;
    }
  }
}

// Entries that their second field tells apart (the line number) while many
// share a rank, so that a different survivor shows.
KeyList RandomList(std::mt19937& rng, std::size_t n, unsigned key_count) {
  KeyList l;
  for (std::size_t i = 0; i < n; ++i) {
    l.Append({static_cast<std::uint32_t>(rng() % key_count),
              static_cast<std::uint32_t>(i)});
  }
  return l;
}

bool operator==(const LineEntry& a, const LineEntry& b) {
  return a.rank == b.rank && a.lower_case == b.lower_case;
}

TEST(Sort, GivesTheSameExchangesAsTheRecursiveForm) {
  std::mt19937 rng(99);
  for (int round = 0; round < 500; ++round) {
    const std::size_t n = rng() % 60;
    KeyList own = RandomList(rng, n, 1 + rng() % 12);
    KeyList literal = own;
    Quicksort(own);
    if (literal.count >= 2) SortLiteral(literal, 1, literal.count);
    for (std::size_t i = 1; i <= own.count; ++i) {
      ASSERT_TRUE(own.entries[i] == literal.entries[i]) << i;
      if (i > 1) {
        ASSERT_LE(own.entries[i - 1].rank, own.entries[i].rank);
      }
    }
  }
}

TEST(RemoveDuplicates, KeepsTheEntriesTheMovingFormKeeps) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    KeyList own = RandomList(rng, rng() % 40, 1 + rng() % 8);
    Quicksort(own);
    KeyList literal = own;
    RemoveDuplicates(own);
    RemoveDuplicatesLiteral(literal);
    ASSERT_EQ(own.count, literal.count);
    for (std::size_t i = 1; i <= own.count; ++i) {
      ASSERT_TRUE(own.entries[i] == literal.entries[i]) << i;
      if (i > 1) {
        ASSERT_LT(own.entries[i - 1].rank, own.entries[i].rank);
      }
    }
  }
}

TEST(SpellingOf, GivesBackEverySpellingOfAKey) {
  for (const char* spelling :
       {"", "WriteLn", "writeln", "a_b9Z", "x\xE4y", "abcdefghijklmnopqrstu"}) {
    const text::WordString s(spelling);
    std::string key(spelling);
    for (char& c : key) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
    EXPECT_EQ(SpellingOf(text::WordString(key), LowerCaseOf(s)), s) << spelling;
  }
}

}  // namespace

}  // namespace keyword_file
