#include "dictionary/key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dictionary {

KeyIndex::KeyIndex(const Dictionary& dictionary) : dictionary_(&dictionary) {
  if constexpr (std::endian::native != std::endian::little) return;
  for (std::size_t i = 2; i <= dictionary.count; ++i) {
    if (text::WordString::CompareBytes(dictionary.keys[i - 1].view(),
                                       dictionary.keys[i].view()) >= 0) {
      return;  // not strictly ascending: the binary search decides
    }
  }
  padded_ = true;
  std::size_t size = 16;
  while (size < std::size_t{2} * dictionary.count) size *= 2;
  mask_ = size - 1;
  slots_.assign(size, 0);
  entries_.resize(dictionary.count + 1u);
  for (std::uint16_t k = 1; k <= dictionary.count; ++k) {
    const std::string_view key = dictionary.keys[k].view();
    const std::string_view spelling = dictionary.spellings[k].view();
    Entry& e = entries_[k];
    e.length = key.size();
    e.key = PaddedOf(key);
    // The spelling has the length of its key.
    e.spelling = PaddedOf(spelling.substr(0, key.size()));
    lengths_ |= std::uint64_t{1} << key.size();
    std::size_t p = Hash(e.key) & mask_;
    while (slots_[p] != 0) p = (p + 1) & mask_;
    slots_[p] = k;
  }
}

KeyIndex::Padded KeyIndex::PaddedOf(std::string_view s) {
  char padded[kWords * 8 + kPadding] = {};
  std::memcpy(padded, s.data(), std::min(s.size(), kWords * 8));
  return PaddedOf(padded, s.size());
}

std::size_t KeyIndex::Find(std::string_view word) const {
  if (!padded_) return FindKey(*dictionary_, word);
  if (!HasLength(word.size())) return 0;
  return Lookup(PaddedOf(word), word.size());
}

}  // namespace dictionary
