// String helpers.  They keep no state and never fail;
// bytes from 0x80 up (code page 437 letters, masked text) are never changed.
// Positions are 1-based.  The line engine works on lines that may grow past
// 255 characters, so these helpers take unbounded strings where the callers
// need it; for text of at most 255 characters they behave exactly like their
// bounded originals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/bounded_string.h"

// a..z to A..Z, nothing else.
std::string Upper(std::string_view text);
// A..Z to a..z, nothing else.
std::string Lower(std::string_view text);
// In-place forms used on the per-line hot path.
void UpperInPlace(std::string& text);
void LowerInPlace(std::string& text);

inline char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// First occurrence of needle in haystack at or after position from (1-based),
// or 0. An empty needle, or an from past the end of haystack, gives 0.
std::size_t Instr(std::string_view needle, std::string_view haystack,
                  std::size_t from);

// Overwrites Source from Position on with replacement; the length of Source
// never changes.
void Replace(std::string& Source, std::string_view replacement,
             std::size_t position);
template <std::size_t N>
void Replace(BoundedString<N>& Source, std::string_view replacement,
             std::size_t position) {
  for (std::size_t k = 0;
       k < replacement.size() && position + k <= Source.length(); ++k) {
    Source[position + k] = replacement[k];
  }
}

// Exactly count copies of ch (at most 255).
std::string Rept(char ch, unsigned char count);
// min(count, 80) blanks.
Str80 Space(unsigned char count);
// The argument cut to 40 characters, then every blank (0x20 only) removed.
OutputString DeleteBlanks(OutputString text);
