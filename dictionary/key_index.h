// A hash table over the keys of a dictionary, for the per-word lookup of the
// dictionary stage.  On keys in strictly ascending order (as every load
// leaves them) the binary search finds exactly the key equal to the word, and
// so does the table; on any other order the table is not built and the lookup
// is the binary search itself.  The dictionary must not change while the
// index lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"

class KeyIndex {
 public:
  explicit KeyIndex(const Dictionary& dictionary);

  // What FindKey(dictionary, Id) gives: the index of the key equal to Id,
  // or 0.
  std::size_t Find(std::string_view word) const {
    if (!ordered_) return FindKey(*dictionary_, word);
    if (word.size() >= 64 || (lengths_ >> word.size() & 1u) == 0) return 0;
    for (std::size_t p = Hash(word) & mask_;; p = (p + 1) & mask_) {
      const std::uint16_t k = slots_[p];
      if (k == 0) return 0;
      if (dictionary_->keys[k].view() == word) return k;
    }
  }

 private:
  static std::size_t Hash(std::string_view s) {
    std::size_t h = s.size();
    for (const char c : s) h = (h * 33) ^ static_cast<unsigned char>(c);
    return h ^ (h >> 7);
  }

  const Dictionary* dictionary_;
  bool ordered_ = false;
  std::uint64_t lengths_ = 0;  // bit n set: some key has n characters
  std::size_t mask_ = 0;
  std::vector<std::uint16_t> slots_;  // key indices, 0 for a free place
};
