// Dictionary spelling: every word of the program text that the dictionary
// holds is written in the dictionary's spelling.
#include <cstddef>
#include <string_view>

#include "engine/engine.h"
#include "engine/reference/reference.h"
#include "engine/reference/strings.h"

namespace reference {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void SpellKeywords(engine::LineState& line_state) {
  const std::string& upper_line = line_state.upper_line;
  const std::size_t n = upper_line.size();
  if (n == 0) return;
  const std::size_t last = n - 1;
  std::size_t p = 0;
  for (;;) {
    // A word begins at a letter, whatever stands in front of it.
    while (p < last && !IsLetter(upper_line[p])) ++p;
    if (!IsLetter(upper_line[p])) return;
    const std::size_t m = p;
    ++p;
    while (p < n && IsWordChar(upper_line[p])) ++p;
    const std::string_view id(upper_line.data() + m, p - m);
    if (id.size() <= text::kWordLength) {
      if (const std::size_t k = FindKey(line_state.dictionary, id); k != 0) {
        // The spelling has the length of the key and so of the word.
        Replace(line_state.line, line_state.dictionary.spellings[k].view(),
                m + 1);
      }
    }
    if (p >= last) return;
  }
}

}  // namespace reference
