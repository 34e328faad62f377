// String helpers of the Format unit.  They keep no state and never fail;
// bytes from 0x80 up (code page 437 letters, masked text) are never changed.
// Positions are 1-based.  The line engine works on lines that may grow past
// 255 characters, so these helpers take unbounded strings where the callers
// need it; for text of at most 255 characters they behave exactly like their
// bounded originals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/pstring.h"

// a..z to A..Z, nothing else.
std::string Upper(std::string_view St);
// A..Z to a..z, nothing else.
std::string Lower(std::string_view St);
// In-place forms used on the per-line hot path.
void UpperInPlace(std::string& St);
void LowerInPlace(std::string& St);

inline char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// First occurrence of Na in AS at or after position Anfang (1-based), or 0.
// An empty Na, or an Anfang past the end of AS, gives 0.
std::size_t Instr(std::string_view Na, std::string_view AS, std::size_t Anfang);

// Overwrites Source from Position on with Ersatz; the length of Source never
// changes.
void Replace(std::string& Source, std::string_view Ersatz, std::size_t Position);
template <std::size_t N>
void Replace(PString<N>& Source, std::string_view Ersatz, std::size_t Position) {
  for (std::size_t k = 0; k < Ersatz.size() && Position + k <= Source.length();
       ++k) {
    Source[Position + k] = Ersatz[k];
  }
}

// Exactly Laenge copies of Zeichen (at most 255).
std::string Rept(char Zeichen, unsigned char Laenge);
// min(Laenge, 80) blanks.
Str80 Space(unsigned char Laenge);
// The argument cut to 40 characters, then every blank (0x20 only) removed.
Ausgabestrtype Delspace(Ausgabestrtype Strng);
