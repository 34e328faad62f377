// Text as a WordStar document prints it: one character a column, each with
// the emphasis the print controls around it ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wordstar {

// The print controls' emphasis, as bits: a character can have several.
enum Emphasis : std::uint8_t {
  kPlain = 0,
  kBold = 1,          // ^B
  kDoubleStrike = 2,  // ^D
  kUnderline = 4,     // ^S
};

// Both renderers show double strike as bold: a page can only darken it.
inline bool LooksBold(std::uint8_t emphasis) {
  return (emphasis & (kBold | kDoubleStrike)) != 0;
}

struct StyledText {
  std::u32string chars;
  std::vector<std::uint8_t> emphasis;  // one for each of chars

  void Append(char32_t c, std::uint8_t e) {
    chars.push_back(c);
    emphasis.push_back(e);
  }
  std::size_t size() const { return chars.size(); }
  bool empty() const { return chars.empty(); }
};

// Calls visit(begin, end, emphasis) for each run of characters [begin, end)
// of one emphasis, in order.
template <typename Visit>
void ForEachRun(const StyledText& text, Visit visit) {
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || text.emphasis[i] != text.emphasis[begin]) {
      visit(begin, i, text.emphasis[begin]);
      begin = i;
    }
  }
}

}  // namespace wordstar
