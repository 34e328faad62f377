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

// Some byte is b.
inline bool Hat(std::uint64_t x, std::uint8_t b) { return !Ohne_Null(x ^ Jedes(b)); }

// Bit 7 of each byte set where the byte lies in [a, b] (a, b below 0x80).
inline std::uint64_t Zwischen(std::uint64_t x, std::uint8_t a, std::uint8_t b) {
  const std::uint64_t x7 = x & Jedes(0x7F);
  // x7 + (0x7F - c) stays within its byte and has bit 7 set exactly when the
  // byte is above c.
  const std::uint64_t ueber_a = (x7 + Jedes(static_cast<std::uint8_t>(0x80 - a))) & Jedes(0x80);
  const std::uint64_t ueber_b = (x7 + Jedes(static_cast<std::uint8_t>(0x7F - b))) & Jedes(0x80);
  return ueber_a & ~ueber_b & ~x & Jedes(0x80);
}

// 0xFF in each byte whose bit 7 is set in m (m holds only bits 7), 0 elsewhere.
inline std::uint64_t Voll(std::uint64_t m) { return (m >> 7) * 0xFF; }

}  // namespace acht
