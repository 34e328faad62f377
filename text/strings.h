// String helpers of the programs: the case of a name or a keyword, and the
// blanks of a keyword file's line.  They keep no state and never fail; bytes
// from 0x80 up (code page 437 letters, masked text) are never changed.
#pragma once

#include <string>
#include <string_view>

#include "text/bounded_string.h"

namespace text {

// a..z to A..Z, nothing else.
std::string Upper(std::string_view text);

inline char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// The argument cut to 40 characters, then every blank (0x20 only) removed.
OutputString DeleteBlanks(OutputString text);

}  // namespace text
