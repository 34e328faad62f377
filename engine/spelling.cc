// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.  The words are looked up in
// the pass's hash index, which finds what the binary search finds.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "text/char_class.h"

namespace {

// A word of upper_line begins at a letter and takes the identifier
// characters behind it.
bool IsLetter(unsigned char c) {
  return (char_class::kTable[c] & char_class::kUpperLetter) != 0;
}

bool IsWordChar(unsigned char c) {
  return (char_class::kTable[c] & char_class::kWord) != 0;
}

}  // namespace

void SpellKeywords(LineState& z) {
  const std::size_t n = z.upper_line.size();
  if (n == 0) return;
  const auto* s = reinterpret_cast<const unsigned char*>(z.upper_line.data());
  const std::size_t last = n - 1;
  std::size_t p = 0;
  for (;;) {
    // A word begins at a letter, whatever stands in front of it.
    while (p + 8 <= last && eight_bytes::NoText(eight_bytes::Load(s + p)))
      p += 8;
    while (p < last && !IsLetter(s[p])) ++p;
    if (!IsLetter(s[p])) return;
    const std::size_t m = p;
    ++p;
    while (p < n && IsWordChar(s[p])) ++p;
    if (p - m <= kWordLength) {
      const std::string_view id(z.upper_line.data() + m, p - m);
      if (const std::size_t k = z.key_index.Find(id); k != 0) {
        // The spelling has the length of the key and so of the word.
        std::memcpy(z.line.data() + m, z.dictionary.spellings[k].view().data(),
                    p - m);
      }
    }
    if (p >= last) return;
  }
}

void SpellKeywordsInRuns(LineState& z) {
  // A word begins at the first letter of a run and takes the rest of it.
  const auto* s = reinterpret_cast<const unsigned char*>(z.upper_line.data());
  for (const WordRun& l : z.runs) {
    const std::size_t end = l.start + l.length;
    std::size_t m = l.start;
    while (m < end && !IsLetter(s[m])) ++m;
    if (m == end || end - m > kWordLength) continue;
    const std::string_view id(z.upper_line.data() + m, end - m);
    if (const std::size_t k = z.key_index.Find(id); k != 0) {
      std::memcpy(z.line.data() + m, z.dictionary.spellings[k].view().data(),
                  end - m);
    }
  }
}
