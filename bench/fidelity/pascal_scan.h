// A scan of Pascal text of its own for the fidelity measure, apart from the
// formatter's code that it measures: the lines of a text, which of them begin
// inside a comment of several lines, and a line's text with its indentation
// and the letter case of the reserved words taken out.
//
// In program text a quote opens a string up to the next quote (a doubled
// quote is two strings in a row; a string never runs past its line), '{' a
// comment up to '}', "(*" one up to "*)" ("(*)" does not close, "(**)"
// does) and "//" one up to the end of the line.  Comments do not nest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fidelity {

// The comment a line ends inside, which the next line begins inside.
enum class OpenComment : std::uint8_t { kNone, kBrace, kParenStar };

// The lines of text: each ends in front of its LF (a CR stays part of it);
// the text behind the last LF is a line unless it is empty.
std::vector<std::string_view> SplitLines(std::string_view text);

// Whether the line holds nothing but blanks, tabs, CR, FF and VT.
bool IsBlank(std::string_view line);

// The line without its leading blanks and tabs.
std::string_view WithoutIndentation(std::string_view line);

// Whether word is one of the reserved words of Pascal (any letter case).
bool IsReservedWord(std::string_view word);

// One line of a text read from where the line before left off.
class LineScanner {
 public:
  // The line without its indentation, the letters of the reserved words of
  // its program text in lower case; moves the scan on past the line.
  std::string Normalize(std::string_view line);
  // Moves the scan on past the line.
  void Skip(std::string_view line) { (void)Normalize(line); }
  OpenComment open() const { return open_; }

 private:
  OpenComment open_ = OpenComment::kNone;
};

// For each line of lines, whether it begins inside a comment that an
// earlier line opened.
std::vector<bool> BeginsInComment(const std::vector<std::string_view>& lines);

}  // namespace fidelity
