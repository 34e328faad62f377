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

#include "dictionary/woerterbuch.h"

class Schluesselindex {
 public:
  explicit Schluesselindex(const Woerterbuch& wb);

  // What Suche_Schluessel(wb, Id) gives: the index of the key equal to Id,
  // or 0.
  std::size_t Suche(std::string_view Id) const {
    if (!geordnet_) return Suche_Schluessel(*wb_, Id);
    if (Id.size() >= 64 || (laengen_ >> Id.size() & 1u) == 0) return 0;
    for (std::size_t p = Streuwert(Id) & maske_;; p = (p + 1) & maske_) {
      const std::uint16_t k = platz_[p];
      if (k == 0) return 0;
      if (wb_->Keys[k].view() == Id) return k;
    }
  }

 private:
  static std::size_t Streuwert(std::string_view s) {
    std::size_t h = s.size();
    for (const char c : s) h = (h * 33) ^ static_cast<unsigned char>(c);
    return h ^ (h >> 7);
  }

  const Woerterbuch* wb_;
  bool geordnet_ = false;
  std::uint64_t laengen_ = 0;  // bit n set: some key has n characters
  std::size_t maske_ = 0;
  std::vector<std::uint16_t> platz_;  // key indices, 0 for a free place
};
