// The string routines the reference forms are written with, after the Pascal
// routines of the same names: positions are 1-based, nothing fails, and bytes
// from 0x80 up (code page 437 letters, masked text) are never changed.  The
// lines may be longer than 255 characters; for text of at most 255 characters
// each behaves exactly like its bounded original.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/bounded_string.h"

namespace reference {

// A..Z to a..z in place, nothing else.
void LowerInPlace(std::string& text);

// First occurrence of needle in haystack at or after position from (1-based),
// or 0.  An empty needle, or a from past the end of haystack, gives 0.
std::size_t Instr(std::string_view needle, std::string_view haystack,
                  std::size_t from);

// Overwrites source from position on with replacement; the length of source
// never changes.
void Replace(std::string& source, std::string_view replacement,
             std::size_t position);

// Exactly count copies of ch (at most 255).
std::string Rept(char ch, unsigned char count);
// min(count, 80) blanks.
text::Str80 Space(unsigned char count);

}  // namespace reference
