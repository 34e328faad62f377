// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.  The words are looked up in
// the pass's hash index, which finds what the binary search finds.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/word_scan.h"

namespace {

// Spells the word of one run of upper_line in z.line.
void SpellRun(LineState& z, WordRun run) {
  const WordRun word = WordOfRun(z.upper_line, run);
  if (word.length == 0 || word.length > kWordLength) return;
  const std::string_view id(z.upper_line.data() + word.start, word.length);
  if (const std::size_t k = z.key_index.Find(id); k != 0) {
    // The spelling has the length of the key and so of the word.
    std::memcpy(z.line.data() + word.start,
                z.dictionary.spellings[k].view().data(), word.length);
  }
}

}  // namespace

void SpellKeywords(LineState& z) {
  ScanWordRuns(z.upper_line, [&z](WordRun run) { SpellRun(z, run); });
}

void SpellKeywordsInRuns(LineState& z) {
  for (const WordRun& run : z.runs) SpellRun(z, run);
}
