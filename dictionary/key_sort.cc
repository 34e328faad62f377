#include "dictionary/key_sort.h"

#include <string>
#include <utility>

WordString SpellingOf(const WordString& key, std::uint32_t lower_case) {
  std::string spelling(key.view());
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    if (lower_case >> i & 1u) spelling[i] = static_cast<char>(spelling[i] + ('a' - 'A'));
  }
  return WordString(spelling);
}

std::uint32_t LowerCaseOf(const WordString& spelling) {
  static_assert(kWordLength <= 32, "one bit a character");
  std::uint32_t bits = 0;
  const std::string_view s = spelling.view();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 'a' && s[i] <= 'z') bits |= 1u << i;
  }
  return bits;
}

void Sort(KeyList& list, std::size_t L, std::size_t R) {
  auto& e = list.entries;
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
    const bool open_left = L < J;
    const bool open_right = I < R;
    if (open_left && open_right) {
      if (J - L < R - I) {
        Sort(list, L, J);
        L = I;
      } else {
        Sort(list, I, R);
        R = J;
      }
    } else if (open_left) {
      R = J;
    } else if (open_right) {
      L = I;
    } else {
      return;
    }
  }
}

void Quicksort(KeyList& list) {
  if (list.count >= 2) Sort(list, 1, list.count);
}

void RemoveDuplicates(KeyList& list) {
  // Moving the rest of the list down over an entry whose successor has the
  // same key keeps the last entry of every group; a single pass that keeps
  // exactly those entries gives the same list in linear time.
  auto& e = list.entries;
  std::size_t kept = 0;
  for (std::size_t i = 1; i <= list.count; ++i) {
    if (i < list.count && e[i].rank == e[i + 1].rank) continue;
    e[++kept] = e[i];
  }
  list.count = kept;
  e.resize(kept + 1);
}
