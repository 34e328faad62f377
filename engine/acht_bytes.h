// Eight bytes of a line at a time, for the stretches that a stage passes over
// unchanged: masked text (every byte 0x80 or above) and runs of blanks.
#pragma once

#include <cstdint>
#include <cstring>

namespace acht {

constexpr std::uint64_t Jedes(std::uint8_t b) { return 0x0101010101010101ull * b; }

inline std::uint64_t Lade(const void* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline void Speichere(void* p, std::uint64_t x) { std::memcpy(p, &x, sizeof x); }

// Every byte has bit 7 set.
inline bool Alle_Hoch(std::uint64_t x) { return (x & Jedes(0x80)) == Jedes(0x80); }

// Every byte is a blank.
inline bool Alle_Blank(std::uint64_t x) { return x == Jedes(' '); }

// Masked text or blanks throughout: no letter, digit, mark or marker.
inline bool Ohne_Text(std::uint64_t x) { return Alle_Hoch(x) || Alle_Blank(x); }

// No byte is 0.
inline bool Ohne_Null(std::uint64_t x) {
  return ((x - Jedes(1)) & ~x & Jedes(0x80)) == 0;
}

}  // namespace acht
