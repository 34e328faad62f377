// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.  Only letters of the program text change, and each
// of them lies in a run of identifier characters ('0'..'9', letters, '_'),
// so the rules are stated for one run: CaseRun writes its spelling and its
// upper-case form.  A run begins behind a character that is none of those:
// the last character kept before it, which decides two of the rules.
//   U  as typed, numbers included
//   G  upper case throughout
//   N  the first letter of each run of letters upper case, the rest lower
//   K  lower case
// In modes N and K the digits that follow a '$' without a break are upper
// case; in mode K so is the 'e' of an exponent, between a point or digit and
// a sign or digit.
//
// Inline, and no .cc: the pass over the line (engine/rewrite_pass.cc) cases
// every run through here, eight characters at a time where the mode allows.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/eight_bytes.h"
#include "engine/settings.h"
#include "text/char_class.h"

namespace engine {

namespace letter_case {

namespace internal {

using char_class::kHexDigit;
using char_class::kLetter;
using char_class::kTable;

// Stores the upper-case form of eight characters of a run of which left are
// still to come: all eight, or with kExact only those of the run.
template <bool kExact>
inline void StoreUpper(unsigned char* upper, std::uint64_t x,
                       std::size_t left) {
  if (!kExact || left >= 8) {
    eight_bytes::Store(upper, x);
    return;
  }
  for (std::size_t i = 0; i < left; ++i)
    upper[i] = static_cast<unsigned char>(x >> (8 * i));
}

// Modes U and G eight characters at a time: the upper-case form, in which
// each of 'a'..'z' loses 0x20, to upper, and to line the characters as they
// are or that form.
template <bool kUpperCase, bool kExact>
inline void CopyAndUpper(const unsigned char* from, std::size_t n,
                         unsigned char* line, unsigned char* upper) {
  for (std::size_t i = 0; i < n; i += 8) {
    const std::uint64_t x = eight_bytes::Load(from + i);
    const std::uint64_t raised = x - (eight_bytes::Between(x, 'a', 'z') >> 2);
    eight_bytes::Store(line + i, kUpperCase ? raised : x);
    StoreUpper<kExact>(upper + i, raised, n - i);
  }
}

// Mode N on eight characters of a run of which left are still to come:
// each letter lower case behind a letter and upper case elsewhere.  before:
// the character in front is a letter.  Returns whether the last of the eight
// is one.
template <bool kExact>
inline bool CapitalizeEight(const unsigned char* from, unsigned char* line,
                            unsigned char* upper, bool before,
                            std::size_t left) {
  const std::uint64_t x = eight_bytes::Load(from);
  const std::uint64_t lower_form = eight_bytes::Between(x, 'a', 'z');
  const std::uint64_t upper_form = eight_bytes::Between(x, 'A', 'Z');
  const std::uint64_t letter = lower_form | upper_form;
  // Bytes in memory order are the bytes from the lowest up.
  const std::uint64_t after_letter =
      letter << 8 | (before ? std::uint64_t{0x80} : 0);
  const std::uint64_t raised = x - (lower_form >> 2);   // 0x20 off each a..z
  const std::uint64_t lowered = x + (upper_form >> 2);  // 0x20 onto each A..Z
  const std::uint64_t becomes_lower = eight_bytes::Full(letter & after_letter);
  eight_bytes::Store(line,
                     (lowered & becomes_lower) | (raised & ~becomes_lower));
  StoreUpper<kExact>(upper, raised, left);
  return (letter >> 63) != 0;
}

// Mode N, a character at a time after a '$' (the hexadecimal rule).
template <bool kExact>
inline void Capitalize(const unsigned char* from, std::size_t n, bool in_hex,
                       unsigned char* line, unsigned char* upper) {
  bool letter_before = false;
  if constexpr (std::endian::native == std::endian::little) {
    if (!in_hex) {
      for (std::size_t i = 0; i < n; i += 8)
        letter_before = CapitalizeEight<kExact>(from + i, line + i, upper + i,
                                                letter_before, n - i);
      return;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = from[i];
    const unsigned a = kTable[c];
    const auto upper_form = static_cast<unsigned char>(a);
    upper[i] = upper_form;
    const bool letter = (a & kLetter) != 0;
    const unsigned char spelling =
        letter ? static_cast<unsigned char>(upper_form |
                                            (letter_before ? 0x20 : 0))
               : c;
    letter_before = letter;
    in_hex = in_hex && (a & kHexDigit) != 0;
    line[i] = in_hex ? upper_form : spelling;
  }
}

inline bool IsPointOrDigit(unsigned char c) {
  return c == '.' || (c >= '0' && c <= '9');
}

// Mode K.  Returns whether the run ends in the 'e' of an exponent if a sign
// follows it (a digit cannot: it would belong to the run).
inline bool LowerCase(const unsigned char* from, std::size_t n, bool in_hex,
                      unsigned char before, unsigned char* line,
                      unsigned char* upper) {
  bool exponent_pending = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = from[i];
    const unsigned a = kTable[c];
    const auto upper_form = static_cast<unsigned char>(a);
    upper[i] = upper_form;
    in_hex = in_hex && (a & kHexDigit) != 0;
    unsigned char spelling = c;
    if (in_hex) {
      spelling = upper_form;
    } else if ((a & kLetter) != 0) {
      spelling = upper_form | 0x20;
    }
    if (upper_form == 'E' && IsPointOrDigit(i == 0 ? before : line[i - 1])) {
      if (i + 1 == n) {
        exponent_pending = true;
      } else if (from[i + 1] >= '0' && from[i + 1] <= '9') {
        spelling = 'E';
      }
    }
    line[i] = spelling;
  }
  return exponent_pending;
}

}  // namespace internal

// Writes the n characters of a run at from in the spelling of mode to line
// and in upper case to upper.  before: the character kept in front of the
// run.  Returns, in mode K, whether the run ends in the 'e' of an exponent
// when a sign comes next (the caller then writes 'E'), else false.
// REQUIRES: from and line have room for reads and writes of eight
// characters at a time up to kSlack characters past n, and the characters
// written there are of no account; so has upper unless kExact, with which
// upper may lie in from's buffer, in front of from.
template <bool kExact>
inline bool CaseRun(CaseMode mode, const unsigned char* from, std::size_t n,
                    unsigned char before, unsigned char* line,
                    unsigned char* upper) {
  using namespace internal;
  switch (mode) {
    case CaseMode::kCapitalized:
      Capitalize<kExact>(from, n, before == '$', line, upper);
      return false;
    case CaseMode::kLower:
      return LowerCase(from, n, before == '$', before, line, upper);
    case CaseMode::kUpper:
      // The hexadecimal rule then changes nothing.
      CopyAndUpper<true, kExact>(from, n, line, upper);
      return false;
    case CaseMode::kUnchanged:
      CopyAndUpper<false, kExact>(from, n, line, upper);
      return false;
  }
  return false;
}

// The case stage's part of the pass over one line: the mode, and in mode K
// the position behind a run that ends in the 'e' of an exponent if a sign
// comes next.
struct LineCase {
  static constexpr std::size_t kNowhere = ~std::size_t{0};

  CaseMode mode;
  std::size_t exponent_at = kNowhere;

  // CaseRun in this line's mode.
  template <bool kExact>
  bool Run(const unsigned char* from, std::size_t n, unsigned char before,
           unsigned char* line, unsigned char* upper) const {
    return CaseRun<kExact>(mode, from, n, before, line, upper);
  }

  // The run that Run found to end in such an 'e' ends at position end.
  void ExponentEndsAt(std::size_t end) { exponent_at = end; }

  // A character c of the program text is written at position at of line: a
  // sign there makes the 'e' in front of it 'E'.
  void NoteMark(unsigned char c, std::size_t at, unsigned char* line) const {
    if (at == exponent_at && (c == '+' || c == '-')) line[at - 1] = 'E';
  }
};

}  // namespace letter_case

}  // namespace engine
