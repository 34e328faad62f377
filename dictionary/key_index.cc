#include "dictionary/key_index.h"

KeyIndex::KeyIndex(const Dictionary& dictionary) : dictionary_(&dictionary) {
  for (std::size_t i = 2; i <= dictionary.count; ++i) {
    if (WordString::CompareBytes(dictionary.keys[i - 1].view(),
                                 dictionary.keys[i].view()) >= 0) {
      return;  // not strictly ascending: the binary search decides
    }
  }
  ordered_ = true;
  std::size_t size = 16;
  while (size < 2u * dictionary.count) size *= 2;
  mask_ = size - 1;
  slots_.assign(size, 0);
  for (std::uint16_t k = 1; k <= dictionary.count; ++k) {
    const std::string_view key = dictionary.keys[k].view();
    lengths_ |= std::uint64_t{1} << key.size();
    std::size_t p = Hash(key) & mask_;
    while (slots_[p] != 0) p = (p + 1) & mask_;
    slots_[p] = k;
  }
}
