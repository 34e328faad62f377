// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.  The words are looked up in
// the pass's hash index, which finds what the binary search finds.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/pipeline.h"
#include "engine/word_scan.h"

namespace {

// Spells the word of one run of upper_line in line.
void SpellRun(const KeyIndex& key_index, const Dictionary& dictionary,
              const std::string& upper_line, WordRun run, std::string& line) {
  const WordRun word = WordOfRun(upper_line, run);
  if (word.length == 0 || word.length > kWordLength) return;
  const std::string_view id(upper_line.data() + word.start, word.length);
  if (const std::size_t k = key_index.Find(id); k != 0) {
    // The spelling has the length of the key and so of the word.
    std::memcpy(line.data() + word.start,
                dictionary.spellings[k].view().data(), word.length);
  }
}

}  // namespace

SpelledLine SpellLine(LineState& z, NestedLine nested) {
  const auto spell = [&z, &nested](WordRun run) {
    SpellRun(z.key_index, z.dictionary, nested.upper_line, run, nested.line);
  };
  if (nested.runs != nullptr) {
    for (const WordRun& run : *nested.runs) spell(run);
  } else {
    ScanWordRuns(nested.upper_line, spell);
  }
  return {nested.line};
}

void SpellKeywords(LineState& z) {
  SpellLine(z, NestedLine{z.line, z.upper_line, nullptr});
}
