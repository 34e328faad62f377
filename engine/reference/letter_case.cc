// Case normalisation by the case mode, with the fixed look of hexadecimal
// literals and exponents.
#include <cstddef>

#include "engine/engine.h"
#include "engine/reference/reference.h"
#include "engine/reference/strings.h"
#include "text/strings.h"

namespace reference {

namespace {

// The letters of this stage: only 'A'..'Z' of the upper-case copy.  Masked
// text, markers and code page 437 letters are not letters.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigitChar(c) || (c >= 'A' && c <= 'F'); }

char LowerChar(char c) { return IsLetter(c) ? static_cast<char>(c + 0x20) : c; }

// The first letter of each run of letters upper case, the rest lower case.
void Capitalize(std::string& line, const std::string& upper_line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = upper_line[i];
    if (!IsLetter(ch)) continue;
    line[i] = (i > 0 && IsLetter(upper_line[i - 1])) ? LowerChar(ch) : ch;
  }
}

// The digits that follow a '$' without a break become upper case.
void UpperHexDigits(std::string& line, const std::string& upper_line) {
  bool in_hex = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsHexDigit(upper_line[i])) in_hex = false;
    if (line[i] == '$') in_hex = true;
    if (in_hex) line[i] = upper_line[i];
  }
}

// An 'e' between a point or digit and a sign or digit is an exponent.
void UpperExponents(std::string& line, const std::string& upper_line) {
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (upper_line[i] != 'E') continue;
    const bool before =
        i > 0 && (line[i - 1] == '.' || IsDigitChar(line[i - 1]));
    const bool after = i + 1 < n && (line[i + 1] == '+' || line[i + 1] == '-' ||
                                     IsDigitChar(line[i + 1]));
    if (before && after) line[i] = 'E';
  }
}

}  // namespace

void ApplyLetterCase(engine::LineState& line_state) {
  line_state.upper_line = text::Upper(line_state.line);
  switch (line_state.settings.case_mode) {
    case engine::CaseMode::kLower:
      LowerInPlace(line_state.line);
      break;
    case engine::CaseMode::kUpper:
      line_state.line = line_state.upper_line;
      break;
    case engine::CaseMode::kCapitalized:
      Capitalize(line_state.line, line_state.upper_line);
      break;
    case engine::CaseMode::kUnchanged:  // as typed, numbers included
      return;
  }
  UpperHexDigits(line_state.line, line_state.upper_line);
  if (line_state.settings.case_mode == engine::CaseMode::kLower)
    UpperExponents(line_state.line, line_state.upper_line);
}

}  // namespace reference
