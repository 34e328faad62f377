// The keyword dictionary: sorted upper-case keys with the spelling each word
// is to be written in, and the lookup of a word.  Loading one from a keyword
// file is keyword_file/keyword_file.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/bounded_string.h"

namespace dictionary {

struct Dictionary {
  explicit Dictionary(std::size_t maximum)
      : capacity(maximum), keys(maximum + 1), spellings(maximum + 1) {}

  std::size_t capacity;  // 800 in kavendor, 1000 in morandex
  std::vector<text::WordString>
      keys;  // [1..capacity]; [1..count] strictly ascending
  std::vector<text::WordString>
      spellings;            // [1..capacity]; the spellings to write
  std::uint16_t count = 0;  // entries in use
};

// Index of the entry whose key equals Id, or 0: the binary search of the
// dictionary stage, probe for probe.
std::size_t FindKey(const Dictionary& dictionary, std::string_view word);

}  // namespace dictionary
