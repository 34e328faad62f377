// The scan for runs of identifier characters in the upper-case copy of a
// masked line, which the nesting stage, the dictionary stage and the
// listing's emphasis all work from.  Masked text and markers are no
// identifier characters, so only the program text has runs.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/eight_bytes.h"
#include "text/char_class.h"

// A run of identifier characters in upper_line: its first position (from 0)
// and its length.
struct WordRun {
  std::size_t start;
  std::size_t length;
};

// Bit 7 of each byte set where the byte is no identifier character.
inline std::uint64_t NoWordChar(std::uint64_t x) {
  const std::uint64_t word = eight_bytes::Between(x, 'A', 'Z') |
                             eight_bytes::Between(x, '0', '9') |
                             eight_bytes::Between(x, '_', '_');
  return ~word & eight_bytes::Every(0x80);
}

// The end of the run of identifier characters of s that goes on at i: eight
// characters at a time, since most identifiers are longer than a few.
inline std::size_t EndOfWordRun(const unsigned char* s, std::size_t n,
                                std::size_t i) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      // Bytes in memory order are the bytes from the lowest up.
      if (const std::uint64_t stop = NoWordChar(eight_bytes::Load(s + i)))
        return i + static_cast<std::size_t>(std::countr_zero(stop) / 8);
    }
  }
  while (i < n && (char_class::kTable[s[i]] & char_class::kWord) != 0) ++i;
  return i;
}

// Calls on_run(WordRun) for every run of '0'..'9', 'A'..'Z' and '_' of
// upper_line, in order, and returns whether the line holds a visible
// character ('!'..'~') outside strings and comments.
template <typename OnRun>
bool ScanWordRuns(std::string_view upper_line, OnRun&& on_run) {
  const auto* s = reinterpret_cast<const unsigned char*>(upper_line.data());
  const std::size_t n = upper_line.size();
  bool visible = false;
  std::size_t i = 0;
  while (i < n) {
    // Masked text and blanks hold neither runs nor visible characters.
    while (i + 8 <= n && eight_bytes::NoText(eight_bytes::Load(s + i))) i += 8;
    if (i == n) break;
    const std::uint16_t a = char_class::kTable[s[i]];
    if ((a & char_class::kWord) == 0) {
      visible |= (a & char_class::kVisible) != 0;
      ++i;
      continue;
    }
    visible = true;
    const std::size_t start = i;
    i = EndOfWordRun(s, n, i + 1);
    on_run(WordRun{start, i - start});
  }
  return visible;
}

// The part of a run that is a word for the dictionary: a word begins at a
// letter, whatever stands in front of it, and takes the rest of the run.
// Empty (length 0) when the run holds no letter.
inline WordRun WordOfRun(std::string_view upper_line, WordRun run) {
  const std::size_t end = run.start + run.length;
  std::size_t m = run.start;
  while (m < end && !char_class::IsUpperLetter(upper_line[m])) ++m;
  return {m, end - m};
}
