#include "dictionary/dictionary.h"

namespace dictionary {

std::size_t FindKey(const Dictionary& dictionary, std::string_view word) {
  if (dictionary.count == 0) return 0;
  // Both tests on the same probe: an equal key moves both bounds past it and
  // ends the search.  probe >= low >= 1 throughout, so high := probe - 1
  // stays >= 0.
  std::size_t low = 1;
  std::size_t high = dictionary.count;
  std::size_t probe = 0;
  do {
    probe = (low + high) / 2;
    const auto comparison =
        text::WordString::CompareBytes(dictionary.keys[probe].view(), word);
    if (comparison <= 0) low = probe + 1;
    if (comparison >= 0) high = probe - 1;
  } while (low <= high);
  return dictionary.keys[probe].view() == word ? probe : 0;
}

}  // namespace dictionary
