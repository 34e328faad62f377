/*
 * Compares a file with what a formatter made of it and of its stripped form, line by line. The
 * texts are split and normalized, the original's lines are matched to those of each result by key,
 * and the indentation of matched pairs is compared: as bytes for what was kept, as columns for
 * what was restored. Which lines count is decided by the original alone, and the same rule in
 * Counting serves the stripping, so both agree on the lines concerned.
 */
#include "bench/fidelity/file_measure.h"

#include <algorithm>
#include <vector>

#include "bench/fidelity/line_match.h"
#include "bench/fidelity/pascal_scan.h"

namespace fidelity {
namespace {

constexpr std::size_t kTabStop = 8;

std::string_view LeadingBlanks(std::string_view line) {
  return line.substr(0, line.size() - WithoutIndentation(line).size());
}

// Each line's text with its indentation taken out and the reserved words in
// lower case, as the texts are compared.
std::vector<std::string> NormalizedLines(
    const std::vector<std::string_view>& lines) {
  std::vector<std::string> normalized;
  normalized.reserve(lines.size());
  LineScanner scan;
  for (std::string_view line : lines)
    normalized.push_back(scan.Normalize(line));
  return normalized;
}

// The keys the lines are matched by: the normalized text without trailing
// blanks, tabs and CR.
std::vector<std::string> MatchKeys(std::vector<std::string> normalized) {
  for (std::string& key : normalized) {
    // For a key of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // key is erased.
    key.erase(key.find_last_not_of(" \t\r") + 1);
  }
  return normalized;
}

// Whether each line counts.
std::vector<bool> Counting(const std::vector<std::string_view>& lines) {
  // The vector first says which lines begin inside a comment and is then turned, in place, into
  // which lines count.
  std::vector<bool> counts = BeginsInComment(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    counts[i] = !counts[i] && !IsBlank(lines[i]);
  }
  return counts;
}

// The last line's end is its LF, or a CR LF, or none.
std::string_view WithoutLineEnd(std::string_view line) {
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

TextChange Change(const std::vector<std::string>& normalized,
                  const std::vector<std::string>& formatted_normalized,
                  std::string_view original, std::string_view formatted) {
  // With equal lines, only an LF at the very end can still differ.
  if (normalized == formatted_normalized) {
    return original.ends_with('\n') == formatted.ends_with('\n')
               ? TextChange::kNone
               : TextChange::kLastLineEnd;
  }
  // The emptiness test guards end() - 1 and back(), and the size test keeps std::equal within the
  // second vector. From "a;" to "a;\r\n" the last lines are "a;" and "a;\r", equal once the CR is
  // off; a CR gained by an earlier line makes the change kOther.
  const bool only_last = !normalized.empty() &&
                         normalized.size() == formatted_normalized.size() &&
                         std::equal(normalized.begin(), normalized.end() - 1,
                                    formatted_normalized.begin()) &&
                         WithoutLineEnd(normalized.back()) ==
                             WithoutLineEnd(formatted_normalized.back());
  return only_last ? TextChange::kLastLineEnd : TextChange::kOther;
}

// Subtracts the smaller from the larger, as an unsigned difference below zero would wrap.
std::size_t Distance(std::size_t a, std::size_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

std::size_t IndentColumn(std::string_view line) {
  std::size_t column = 0;
  for (char c : LeadingBlanks(line)) {
    // A tab at column 2 goes to (2 / 8 + 1) * 8 = 8, and one at column 8 goes to 16.
    column = c == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
  }
  return column;
}

std::string StripIndentation(std::string_view original) {
  const std::vector<std::string_view> lines = SplitLines(original);
  const std::vector<bool> counts = Counting(lines);
  std::string stripped;
  stripped.reserve(original.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Blank lines and lines begun inside a comment go through with their blanks.
    stripped.append(counts[i] ? WithoutIndentation(lines[i]) : lines[i]);
    // The last line keeps its lack of an LF.
    if (i + 1 < lines.size() || original.ends_with('\n')) stripped += '\n';
  }
  return stripped;
}

FileCounts CountedLines(std::string_view original) {
  FileCounts counts;
  for (bool line_counts : Counting(SplitLines(original)))
    counts.lines += line_counts;
  return counts;
}

FileCounts MeasureFile(std::string_view original, std::string_view formatted,
                       std::string_view restored) {
  const std::vector<std::string_view> lines = SplitLines(original);
  const std::vector<std::string_view> formatted_lines = SplitLines(formatted);
  const std::vector<std::string_view> restored_lines = SplitLines(restored);
  std::vector<std::string> normalized = NormalizedLines(lines);
  std::vector<std::string> formatted_normalized =
      NormalizedLines(formatted_lines);

  FileCounts counts;
  // Only the formatted text decides the change, not the restored one. This must come before the
  // normalized lines are moved into the keys, which lose their trailing blanks: a line that gained
  // some is still matched, though the text counts as changed.
  counts.change = Change(normalized, formatted_normalized, original, formatted);
  const std::vector<std::string> keys = MatchKeys(std::move(normalized));
  // Holds for each original line the index of its partner in the formatted lines, or kUnmatched,
  // which must be ruled out before it is used as an index.
  const std::vector<std::size_t> kept_at =
      MatchLines(keys, MatchKeys(std::move(formatted_normalized)));
  const std::vector<std::size_t> restored_at =
      MatchLines(keys, MatchKeys(NormalizedLines(restored_lines)));
  const std::vector<bool> line_counts = Counting(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!line_counts[i]) continue;
    ++counts.lines;
    if (kept_at[i] != kUnmatched &&
        LeadingBlanks(formatted_lines[kept_at[i]]) == LeadingBlanks(lines[i])) {
      ++counts.kept;
    }
    if (restored_at[i] == kUnmatched) continue;
    const std::size_t column = IndentColumn(lines[i]);
    const std::size_t got = IndentColumn(restored_lines[restored_at[i]]);
    counts.restored += got == column;
    // An exact hit counts here too, so within_two is never below restored. For column 2, a result
    // of 3 counts only here; for column 4, a result of 7 counts in neither.
    counts.within_two += Distance(got, column) <= 2;
  }
  return counts;
}

}  // namespace fidelity
