#include "keyword_file/key_sort.h"

#include <string>
#include <utility>

namespace keyword_file {

text::WordString SpellingOf(const text::WordString& key,
                            std::uint32_t lower_case) {
  std::string spelling(key.view());
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    if (lower_case >> i & 1u)
      spelling[i] = static_cast<char>(spelling[i] + ('a' - 'A'));
  }
  return text::WordString(spelling);
}

std::uint32_t LowerCaseOf(const text::WordString& spelling) {
  static_assert(text::kWordLength <= 32, "one bit a character");
  std::uint32_t bits = 0;
  const std::string_view s = spelling.view();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 'a' && s[i] <= 'z') bits |= 1u << i;
  }
  return bits;
}

void Sort(KeyList& list, std::size_t first, std::size_t last) {
  auto& e = list.entries;
  // The two halves of a partition are disjoint, so the order in which they
  // are sorted does not change the result.  The smaller one is sorted by
  // recursion and the larger one by the loop, which keeps the stack depth
  // logarithmic even for a hostile keyword file.
  while (first < last) {
    std::size_t up = first;
    std::size_t down = last;
    const std::uint32_t pivot = e[(first + last) / 2].rank;
    do {
      while (e[up].rank < pivot) ++up;
      while (pivot < e[down].rank) --down;
      if (up <= down) {
        std::swap(e[up], e[down]);
        ++up;
        --down;  // never below first - 1 >= 0
      }
    } while (up <= down);
    const bool open_left = first < down;
    const bool open_right = up < last;
    if (open_left && open_right) {
      if (down - first < last - up) {
        Sort(list, first, down);
        first = up;
      } else {
        Sort(list, up, last);
        last = down;
      }
    } else if (open_left) {
      last = down;
    } else if (open_right) {
      first = up;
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

}  // namespace keyword_file
