// The classes of the 256 byte values that the line engine, the listing and
// the keyword directory tell apart, and each byte's upper-case form, in one
// table: one load gives a stage both.  Only ASCII letters are letters; code
// page 437 letters, masked text (bit 7 set) and markers are none.
#pragma once

#include <array>
#include <cstdint>

namespace char_class {

// Bits above the low byte, which holds the upper-case form.
enum : std::uint16_t {
  kUpperLetter = 1u << 8,  // 'A'..'Z'
  kLetter = 1u << 9,       // 'A'..'Z', 'a'..'z'
  kHexDigit = 1u << 10,    // '0'..'9', 'A'..'F', 'a'..'f'
  kWord = 1u << 11,        // '0'..'9', 'A'..'Z', '_': identifiers upper case
  kAlpha = 1u << 12,       // kWord and 'a'..'z': what a blank may part
  kVisible = 1u << 13,     // '!'..'~'
};

inline constexpr std::array<std::uint16_t, 256> kTable = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    unsigned entry = lower ? c - 0x20 : c;
    if (upper) entry |= kUpperLetter;
    if (upper || lower) entry |= kLetter;
    if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
      entry |= kHexDigit;
    if (digit || upper || c == '_') entry |= kWord;
    if (digit || upper || lower || c == '_') entry |= kAlpha;
    if (c >= '!' && c <= '~') entry |= kVisible;
    table[c] = static_cast<std::uint16_t>(entry);
  }
  return table;
}();

constexpr std::uint16_t Of(char c) {
  return kTable[static_cast<unsigned char>(c)];
}

constexpr bool Is(char c, std::uint16_t classes) {
  return (Of(c) & classes) != 0;
}

constexpr bool IsUpperLetter(char c) { return Is(c, kUpperLetter); }
constexpr bool IsLetter(char c) { return Is(c, kLetter); }
constexpr bool IsWordChar(char c) { return Is(c, kWord); }

}  // namespace char_class
