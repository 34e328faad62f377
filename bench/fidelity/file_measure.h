// What a formatter kept of one file's indentation and what it restored.
//
// The lines that count are the original's lines that are not blank and do
// not begin inside a comment of several lines.  The original's lines and a
// formatted text's are matched (line_match.h) by their text without leading
// or trailing blanks and tabs, the letters of reserved words in lower case;
// a line that counts and is not matched is neither kept nor restored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fidelity {

// How the text of a file changed, apart from its indentation and the letter
// case of its reserved words.
enum class TextChange : std::uint8_t { kNone, kLastLineEnd, kOther };

struct FileCounts {
  std::size_t lines = 0;     // lines that count
  std::size_t kept = 0;      // the same leading blanks and tabs, byte for byte
  std::size_t restored = 0;  // the original's column, from the stripped text
  std::size_t within_two = 0;  // at most two columns off it
  TextChange change = TextChange::kNone;
  friend bool operator==(const FileCounts&, const FileCounts&) = default;
};

// The column the line's text begins at: its leading blanks count one, a tab
// goes on to the next multiple of 8.
std::size_t IndentColumn(std::string_view line);

// The text with the leading blanks and tabs of every line that counts
// taken out, and nothing else changed.
std::string StripIndentation(std::string_view original);

// The counts of one file: formatted is the formatter's text of the
// original, restored its text of StripIndentation(original).  The text has
// changed where the two texts differ line by line once each line's leading
// blanks and tabs are taken out and the letters of the reserved words of
// its program text are set in lower case; kLastLineEnd where they differ
// only in how the last line ends (an LF, a CR LF or nothing).
FileCounts MeasureFile(std::string_view original, std::string_view formatted,
                       std::string_view restored);

// Only the lines that count, for a file the formatter refused.
FileCounts CountedLines(std::string_view original);

}  // namespace fidelity
