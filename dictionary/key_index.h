// A hash table over the keys of a dictionary, for the per-word lookup of the
// dictionary stage.  On keys in strictly ascending order (as every load
// leaves them) the binary search finds exactly the key equal to the word, and
// so does the table; on any other order the table is not built and the lookup
// is the binary search itself.  The dictionary must not change while the
// index lives.
//
// The table keeps each key and its spelling in three words of eight
// characters, so that a word is hashed, compared and spelled a word of eight
// characters at a time.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"

namespace dictionary {

class KeyIndex {
 public:
  // Characters past the end of a word that FindPadded may read and
  // WriteSpelling may write.
  static constexpr std::size_t kPadding = 8;

  explicit KeyIndex(const Dictionary& dictionary);

  const Dictionary& dictionary() const { return *dictionary_; }

  // What FindKey(dictionary, word) gives: the index of the key equal to
  // word, or 0.
  std::size_t Find(std::string_view word) const;

  // Find for the length characters at word.
  // REQUIRES: kPadding characters past them may be read.
  std::size_t FindPadded(const char* word, std::size_t length) const {
    if (!padded_) return Find(std::string_view(word, length));
    if (!HasLength(length)) return 0;
    return Lookup(PaddedOf(word, length), length);
  }

  // Writes the spelling of key k (found by FindPadded for a word of its
  // length) over the word at to.
  // REQUIRES: kPadding characters past the word may be written.
  void WriteSpelling(std::size_t k, char* to) const {
    if (!padded_) {
      // The spelling has the length of its key.
      const std::string_view spelling = dictionary_->spellings[k].view();
      std::memcpy(to, spelling.data(),
                  std::min(spelling.size(), dictionary_->keys[k].length()));
      return;
    }
    const Entry& e = entries_[k];
    for (std::size_t i = 0; i * 8 < e.length; ++i)
      std::memcpy(to + 8 * i, &e.spelling[i], 8);
  }

 private:
  static constexpr std::size_t kWords = 3;  // eight characters each
  static_assert(text::kWordLength <= kWords * 8);
  using Padded = std::array<std::uint64_t, kWords>;

  struct Entry {
    Padded key{};
    Padded spelling{};
    std::size_t length = 0;
  };

  // The characters of word as words of eight, zero behind its end.
  static Padded PaddedOf(const char* word, std::size_t length) {
    Padded w{};
    for (std::size_t i = 0; i * 8 < length; ++i) {
      std::uint64_t x;
      std::memcpy(&x, word + 8 * i, 8);
      const std::size_t left = length - 8 * i;
      // Bytes in memory order are the bytes from the lowest up.
      if (left < 8) x &= (std::uint64_t{1} << (8 * left)) - 1;
      w[i] = x;
    }
    return w;
  }

  // The same for a key or spelling of at most kWords * 8 characters.
  static Padded PaddedOf(std::string_view s);

  // Some key has length characters: most words are passed by this test.
  bool HasLength(std::size_t length) const {
    return length <= kWords * 8 && (lengths_ >> length & 1u) != 0;
  }

  // The key of length characters that w holds, or 0.
  std::size_t Lookup(const Padded& w, std::size_t length) const {
    for (std::size_t p = Hash(w) & mask_;; p = (p + 1) & mask_) {
      const std::uint16_t k = slots_[p];
      if (k == 0) return 0;
      const Entry& e = entries_[k];
      if (e.length == length && Same(e.key, w)) return k;
    }
  }

  // Not std::array's ==, which asks memcmp.
  static bool Same(const Padded& a, const Padded& b) {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
  }

  static std::size_t Hash(const Padded& w) {
    const std::uint64_t h = (w[0] * 0x9E3779B97F4A7C15ull) ^
                            (w[1] * 0xC2B2AE3D27D4EB4Full) ^
                            (w[2] * 0x165667B19E3779F9ull);
    return static_cast<std::size_t>(h ^ (h >> 29) ^ (h >> 47));
  }

  const Dictionary* dictionary_;
  // The table is built: the keys are ordered and the bytes of a word of
  // eight are in memory order from the lowest up.
  bool padded_ = false;
  std::uint64_t lengths_ = 0;  // bit n set: some key has n characters
  std::size_t mask_ = 0;
  std::vector<std::uint16_t> slots_;  // key indices, 0 for a free place
  std::vector<Entry> entries_;        // by key index
};

}  // namespace dictionary
