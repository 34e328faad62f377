// The scan for runs of identifier characters in the upper-case copy of a
// masked line, from which the listing emphasises the dictionary's words.
// Masked text and markers are no identifier characters, so only the program
// text has runs.  (The pass over a line finds its runs as it writes them,
// engine/rewrite_pass.cc.)
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/eight_bytes.h"
#include "text/char_class.h"

namespace engine {

// A run of identifier characters in upper_line: its first position (from 0)
// and its length.
struct WordRun {
  std::size_t start;
  std::size_t length;
};

// The end of the run of identifier characters of the n characters at s that
// goes on at i.
std::size_t EndOfWordRun(const unsigned char* s, std::size_t n, std::size_t i);

// Calls on_run(WordRun) for every run of '0'..'9', 'A'..'Z' and '_' of
// upper_line, in order.  Inline, as it calls on_run.
template <typename OnRun>
void ScanWordRuns(std::string_view upper_line, OnRun&& on_run) {
  const auto* s = reinterpret_cast<const unsigned char*>(upper_line.data());
  const std::size_t n = upper_line.size();
  std::size_t i = 0;
  while (i < n) {
    // Masked text and blanks hold no runs.
    while (i + 8 <= n && eight_bytes::NoText(eight_bytes::Load(s + i))) i += 8;
    if (i == n) break;
    if ((char_class::kTable[s[i]] & char_class::kWord) == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    i = EndOfWordRun(s, n, i + 1);
    on_run(WordRun{start, i - start});
  }
}

// The part of a run that is a word for the dictionary: a word begins at a
// letter, whatever stands in front of it, and takes the rest of the run.
// Empty (length 0) when the run holds no letter.
WordRun WordOfRun(std::string_view upper_line, WordRun run);

}  // namespace engine
