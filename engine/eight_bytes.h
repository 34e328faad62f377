// Eight bytes of a line at a time, for the stretches that a stage passes over
// unchanged: masked text (every byte 0x80 or above) and runs of blanks.
//
// Inline, and no .cc: each of these is a few instructions of the inner loops
// of the pass, the masking scan and the listing's word scan.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

namespace eight_bytes {

constexpr std::uint64_t Every(std::uint8_t b) {
  return 0x0101010101010101ull * b;
}

inline std::uint64_t Load(const void* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline void Store(void* p, std::uint64_t x) { std::memcpy(p, &x, sizeof x); }

// Every byte has bit 7 set.
inline bool AllHigh(std::uint64_t x) {
  return (x & Every(0x80)) == Every(0x80);
}

// Every byte is a blank.
inline bool AllBlank(std::uint64_t x) { return x == Every(' '); }

// Masked text or blanks throughout: no letter, digit, mark or marker.
inline bool NoText(std::uint64_t x) { return AllHigh(x) || AllBlank(x); }

// No byte is 0.
inline bool NoZero(std::uint64_t x) {
  return ((x - Every(1)) & ~x & Every(0x80)) == 0;
}

// Some byte is b.
inline bool Has(std::uint64_t x, std::uint8_t b) {
  return !NoZero(x ^ Every(b));
}

// Bit 7 of each byte set where the byte lies in [a, b] (a, b below 0x80).
inline std::uint64_t Between(std::uint64_t x, std::uint8_t a, std::uint8_t b) {
  const std::uint64_t x7 = x & Every(0x7F);
  // x7 + (0x7F - c) stays within its byte and has bit 7 set exactly when the
  // byte is above c.
  const std::uint64_t above_a =
      (x7 + Every(static_cast<std::uint8_t>(0x80 - a))) & Every(0x80);
  const std::uint64_t above_b =
      (x7 + Every(static_cast<std::uint8_t>(0x7F - b))) & Every(0x80);
  return above_a & ~above_b & ~x & Every(0x80);
}

// 0xFF in each byte whose bit 7 is set in m (m holds only bits 7), 0 elsewhere.
inline std::uint64_t Full(std::uint64_t m) { return (m >> 7) * 0xFF; }

// The blanks the n bytes at p begin with.
// REQUIRES: 8 bytes past them may be read.
inline std::size_t LeadingBlanks(const void* p, std::size_t n) {
  const auto* s = static_cast<const unsigned char*>(p);
  std::size_t k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; k < n; k += 8) {
      // Bytes in memory order are the bytes from the lowest up.
      if (const std::uint64_t other = Load(s + k) ^ Every(' '); other != 0)
        return std::min(
            n, k + static_cast<std::size_t>(std::countr_zero(other) / 8));
    }
    return n;
  }
  while (k < n && s[k] == ' ') ++k;
  return k;
}

}  // namespace eight_bytes

}  // namespace engine
