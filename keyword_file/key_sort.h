// Sorting and de-duplication of the lines read from a keyword file.  A line
// is held in eight bytes: the rank of its key among the file's distinct keys
// and which of its characters are lower-case letters, so that a file of any
// length costs eight bytes a line and no line's text is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/bounded_string.h"

namespace keyword_file {

struct LineEntry {
  std::uint32_t rank;  // of the key, in key order: equal keys, equal ranks
  std::uint32_t lower_case;  // bit i: character i of the spelling is a-z
};

// The spelling a line had, from its key and its lower-case bits.
text::WordString SpellingOf(const text::WordString& key,
                            std::uint32_t lower_case);
// The lower-case bits of a spelling.
std::uint32_t LowerCaseOf(const text::WordString& spelling);

// Entries 1..count (index 0 is unused, as in the dictionary).
struct KeyList {
  std::vector<LineEntry> entries{LineEntry{}};
  std::size_t count = 0;

  void Append(LineEntry e) {
    entries.push_back(e);
    ++count;
  }
};

// Sorts entries first..last by their ranks.  Which of several entries with the same
// key ends up last in its group depends on the exact exchange pattern of this
// partitioning, and that decides which spelling survives the de-duplication,
// so the partitioning must not be "improved".
void Sort(KeyList& list, std::size_t first, std::size_t last);
// Sorts entries 1..count.
void Quicksort(KeyList& list);
// On sorted entries: of each group with the same key only the last entry
// stays; count shrinks accordingly.
void RemoveDuplicates(KeyList& list);

}  // namespace keyword_file
