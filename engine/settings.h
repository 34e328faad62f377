// The settings of a pass, edited by the menu (or given on the command line)
// and read by the line engine.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// How the case stage spells the letters of the program text.
enum class CaseMode : std::uint8_t {
  kUnchanged,    // as typed, numbers included
  kLower,        // lower case, but hexadecimal digits and exponents upper
  kUpper,        // upper case throughout
  kCapitalized,  // the first letter of each word upper case, the rest lower
};

// The key that chooses a mode in the menu and on the command line: U, K, G
// or N, upper case only.
constexpr std::optional<CaseMode> CaseModeOfKey(char key) {
  switch (key) {
    case 'U':
      return CaseMode::kUnchanged;
    case 'K':
      return CaseMode::kLower;
    case 'G':
      return CaseMode::kUpper;
    case 'N':
      return CaseMode::kCapitalized;
    default:
      return std::nullopt;
  }
}

struct Settings {
  bool convert_umlauts = false;  // convert CPC umlaut substitutes in strings
  bool indent = true;            // re-indent by block nesting
  bool compact = false;          // squeeze out unneeded blanks
  CaseMode case_mode = CaseMode::kCapitalized;
};

}  // namespace engine
