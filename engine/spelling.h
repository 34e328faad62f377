// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.  A word begins at a letter,
// whatever stands in front of it in its run of identifier characters, and
// takes the rest of the run.  The words are looked up in the pass's hash
// index, which finds what the binary search finds.  The stage keeps nothing
// from one run to the next.
//
// Inline, and no .cc: the pass over the line (engine/rewrite_pass.cc) spells
// every run through here.
#pragma once

#include <cstddef>

#include "dictionary/key_index.h"
#include "text/char_class.h"

namespace engine {

namespace spelling {

// Spells the word of the run of length characters whose upper-case form is
// at upper and whose text is at line.  Returns whether the dictionary held it.
// REQUIRES: KeyIndex::kPadding characters past the run may be read at upper
// and written at line.
inline bool SpellRun(const dictionary::KeyIndex& key_index, const char* upper,
                     std::size_t length, char* line) {
  std::size_t m = 0;
  while (m < length && !char_class::IsUpperLetter(upper[m])) ++m;
  const std::size_t word_length = length - m;
  if (word_length == 0 || word_length > text::kWordLength) return false;
  const std::size_t k = key_index.FindPadded(upper + m, word_length);
  if (k == 0) return false;
  key_index.WriteSpelling(k, line + m);
  return true;
}

}  // namespace spelling

}  // namespace engine
