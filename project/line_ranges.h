// Ranges of lines that a run formats, and the text in which only the lines
// inside them take their formatted form.
//
// Lines are counted as the pass reads them (dos/text_file.h): a line ends at
// CR, at CR LF or at a lone LF, and a Ctrl-Z ends the text.  The pass writes
// every line it reads with the same line end (CR LF, or LF where the file's
// first line ended with a lone LF), stops after a line that reads "END."
// once formatted, and copies what lies behind the last line it read (the
// rest).
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// Lines first to last, counted from 1, both included.
struct LineRange {
  long long first = 1;
  long long last = 1;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// Every line of a file, however many it has.
inline constexpr LineRange kWholeFile{1, std::numeric_limits<long long>::max()};

struct ParsedLineRange {
  LineRange range;
  std::string error;  // why the value was refused, naming it; empty if none
};

// Reads "FIRST:LAST", two decimal numbers of at least 1 with FIRST <= LAST
// and nothing else (no sign, no blank).
ParsedLineRange ParseLineRange(std::string_view value);

// The same lines as the ranges given, in ascending order, ranges that
// overlap or touch (1:3 and 4:6) joined into one.
std::vector<LineRange> MergeLineRanges(std::vector<LineRange> ranges);

// The original text with the lines inside the ranges in their formatted
// form.  formatted is what the pass made of the whole original and
// line_count the number of lines it read: the first line_count lines of
// both correspond one to one.
//
// - A line inside a range is the formatted line with the formatted line end,
//   so that a range comes out exactly as formatting the whole file makes it
//   (a last line without a line end gets one there).
// - Every other line keeps its bytes and its own line end (or none), so a
//   file of mixed line ends stays mixed outside the ranges.
// - What lies behind the last line the pass read keeps its bytes, whatever
//   the ranges say: lines behind "END." and text behind a Ctrl-Z are not
//   formatted anyway, and a rest of Ctrl-Z bytes only, which the pass drops,
//   stays.
// - Ranges may reach past the end of the text; those lines are not there.
//
// nullopt when the texts do not fit line_count: the original or the
// formatted text has fewer lines than that.
std::optional<std::string> SpliceLineRanges(std::string_view original,
                                            std::string_view formatted,
                                            long long line_count,
                                            std::vector<LineRange> ranges);

// The lines of text as the pass reads them, up to its end or a Ctrl-Z.
long long LineCount(std::string_view text);

// The same for a formatted text that keeps every line of the original with
// its own line end (or none) and what lies behind a Ctrl-Z, such as the
// structured style's: a line inside a range is the formatted line, every
// other line and the rest the original's.  nullopt when the texts do not
// have the same lines.
std::optional<std::string> SpliceKeptLines(std::string_view original,
                                           std::string_view formatted,
                                           std::vector<LineRange> ranges);

}  // namespace project
