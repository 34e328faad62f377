// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.  Every mode makes the upper-case copy and the
// new line in one pass; the lower-case mode's exponent rule looks at both
// neighbours of each 'e'.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "text/char_class.h"

namespace {

// One table entry gives a character's upper-case form and whether it is a
// letter (only ASCII ones: masked text, markers and code page 437 letters are
// not) or a hexadecimal digit.
using char_class::kHexDigit;
using char_class::kLetter;
using char_class::kTable;

// kLetter shifted onto bit 5, the bit that makes a letter lower case.
constexpr unsigned kLetterToLowerShift = 4;
static_assert(kLetter >> kLetterToLowerShift == 0x20);

inline unsigned char UpperOf(unsigned char c) {
  return static_cast<unsigned char>(kTable[c]);
}

// Capitalized mode on eight characters at once, when no hexadecimal literal is open
// and none begins among them: each letter becomes lower case behind a letter
// and upper case elsewhere; upper_line gets the upper-case form.  Returns
// whether the last of them is a letter.
bool CapitalizeEight(unsigned char* line, unsigned char* upper_line,
                     bool before) {
  const std::uint64_t x = eight_bytes::Load(line);
  const std::uint64_t lower_form = eight_bytes::Between(x, 'a', 'z');
  const std::uint64_t upper_form = eight_bytes::Between(x, 'A', 'Z');
  const std::uint64_t letter = lower_form | upper_form;
  // Bytes in memory order are the bytes from the lowest up.
  const std::uint64_t after_letter =
      letter << 8 | (before ? std::uint64_t{0x80} : 0);
  const std::uint64_t raised = x - (lower_form >> 2);   // 0x20 off each a..z
  const std::uint64_t lowered = x + (upper_form >> 2);  // 0x20 onto each A..Z
  const std::uint64_t all_bits = eight_bytes::Full(letter);
  const std::uint64_t becomes_lower = eight_bytes::Full(letter & after_letter);
  eight_bytes::Store(upper_line, raised);
  eight_bytes::Store(line, (lowered & becomes_lower) |
                               (raised & all_bits & ~becomes_lower) |
                               (x & ~all_bits));
  return (letter >> 63) != 0;
}

// Capitalized mode: the first letter of each run of letters upper case, the rest lower
// case; then the digits that follow a '$' without a break upper case.
void Capitalize(unsigned char* line, unsigned char* upper_line, std::size_t n) {
  unsigned letter_before = 0;
  bool in_hex = false;
  std::size_t i = 0;
  while (i < n) {
    if (std::endian::native == std::endian::little && !in_hex && i + 8 <= n &&
        !eight_bytes::Has(eight_bytes::Load(line + i), '$')) {
      letter_before =
          CapitalizeEight(line + i, upper_line + i, letter_before != 0)
              ? kLetter
              : 0;
      i += 8;
      continue;
    }
    const unsigned char c = line[i];
    const unsigned a = kTable[c];
    const auto upper_form = static_cast<unsigned char>(a);
    upper_line[i] = upper_form;
    const unsigned letter = a & kLetter;
    // A letter behind a letter is lower case: bit 5 set.
    const auto spelling =
        letter != 0 ? static_cast<unsigned char>(
                          upper_form | (letter_before >> kLetterToLowerShift))
                    : c;
    letter_before = letter;
    in_hex = (in_hex && (a & kHexDigit) != 0) || c == '$';
    line[i] = in_hex ? upper_form : spelling;
    ++i;
  }
}

// Lower-case mode: lower case throughout, but the digits that follow a '$' without a
// break and the 'e' of an exponent (between a point or digit and a sign or
// digit) upper case.  Lowering and the hexadecimal rule never change a point,
// digit or sign, so the neighbours can be read as they come.
void LowerCase(unsigned char* line, unsigned char* upper_line, std::size_t n) {
  bool in_hex = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = line[i];
    const unsigned a = kTable[c];
    const auto upper_form = static_cast<unsigned char>(a);
    upper_line[i] = upper_form;
    in_hex = (in_hex && (a & kHexDigit) != 0) || c == '$';
    if (in_hex) {
      line[i] = upper_form;
    } else if ((a & kLetter) != 0) {
      line[i] = upper_form | 0x20;
    }
    if (upper_form == 'E' && i > 0 && i + 1 < n) {
      const unsigned char prev = line[i - 1];
      const unsigned char next = line[i + 1];
      if ((prev == '.' || (prev >= '0' && prev <= '9')) &&
          (next == '+' || next == '-' || (next >= '0' && next <= '9'))) {
        line[i] = 'E';
      }
    }
  }
}

// The upper-case form of n characters of from in to (which may be from),
// eight at a time: each of 'a'..'z' loses 0x20, every other byte stays.
void UpperCopy(const unsigned char* from, unsigned char* to, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t x = eight_bytes::Load(from + i);
    eight_bytes::Store(to + i, x - (eight_bytes::Between(x, 'a', 'z') >> 2));
  }
  for (; i < n; ++i) to[i] = UpperOf(from[i]);
}

}  // namespace

CasedLine CaseLine(LineState& z, FramedLine framed) {
  const std::size_t n = framed.line.size();
  z.upper_line.resize(n);
  auto* line = reinterpret_cast<unsigned char*>(framed.line.data());
  auto* upper_line = reinterpret_cast<unsigned char*>(z.upper_line.data());
  switch (z.settings.case_mode) {
    case CaseMode::kCapitalized:
      Capitalize(line, upper_line, n);
      break;
    case CaseMode::kLower:
      LowerCase(line, upper_line, n);
      break;
    case CaseMode::kUpper:
      // Upper case throughout; the hexadecimal rule then changes nothing.
      UpperCopy(line, upper_line, n);
      std::memcpy(line, upper_line, n);
      break;
    case CaseMode::kUnchanged:  // as typed, numbers included
      UpperCopy(line, upper_line, n);
      break;
  }
  return {framed.line, z.upper_line};
}

void ApplyLetterCase(LineState& z) { CaseLine(z, FramedLine{z.line}); }
