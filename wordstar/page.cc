#include "wordstar/page.h"

#include <cstddef>
#include <utility>

namespace wordstar {

namespace {

// Where the row from begin ends: behind the last blank of the room that
// leaves it at least half full, else where the room ends.
std::size_t RowEnd(const StyledText& text, std::size_t begin,
                   std::size_t columns) {
  const std::size_t room_end = begin + columns;
  if (room_end >= text.size()) return text.size();
  for (std::size_t end = room_end; end > begin + (columns + 1) / 2; --end) {
    if (text.chars[end - 1] == U' ') return end;
  }
  return room_end;
}

// Appends the characters [begin, end) of text to row.
void AppendPart(StyledText& row, const StyledText& text, std::size_t begin,
                std::size_t end) {
  row.chars.append(text.chars, begin, end - begin);
  row.emphasis.insert(
      row.emphasis.end(),
      text.emphasis.begin() + static_cast<std::ptrdiff_t>(begin),
      text.emphasis.begin() + static_cast<std::ptrdiff_t>(end));
}

StyledText Part(const StyledText& text, std::size_t begin, std::size_t end) {
  StyledText part;
  AppendPart(part, text, begin, end);
  return part;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The columns of the line number text begins with ("  12: "), or 0.
std::size_t NumberFieldWidth(const StyledText& text) {
  const std::u32string& c = text.chars;
  std::size_t i = 0;
  while (i < c.size() && c[i] == U' ') ++i;
  const std::size_t digits = i;
  while (i < c.size() && IsDigit(c[i])) ++i;
  if (i == digits || i + 2 > c.size() || c[i] != U':' || c[i + 1] != U' ') {
    return 0;
  }
  return i + 2;
}

// The number column of a row that goes on with a line: blanks, and the
// mark under the number's last digit (two columns left of the text).
StyledText ContinuationField(std::size_t width) {
  StyledText field;
  for (std::size_t i = 0; i < width; ++i) {
    field.Append(i + 3 == width ? kContinuationMark : U' ', kPlain);
  }
  return field;
}

}  // namespace

std::vector<StyledText> SplitIntoRows(const StyledText& text, int columns) {
  const std::size_t width = columns < 1 ? 1 : static_cast<std::size_t>(columns);
  if (text.size() <= width) return {text};
  std::vector<StyledText> rows;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = RowEnd(text, begin, width);
    rows.push_back(Part(text, begin, end));
    begin = end;
  }
  return rows;
}

std::vector<StyledText> SplitLineIntoRows(const StyledText& text, int columns) {
  const std::size_t width = columns < 1 ? 1 : static_cast<std::size_t>(columns);
  const std::size_t field = NumberFieldWidth(text);
  if (text.size() <= width || field == 0 || 2 * field > width) {
    return SplitIntoRows(text, columns);
  }
  std::size_t end = RowEnd(text, 0, width);
  std::vector<StyledText> rows = {Part(text, 0, end)};
  for (std::size_t begin = end; begin < text.size(); begin = end) {
    end = RowEnd(text, begin, width - field);
    StyledText row = ContinuationField(field);
    AppendPart(row, text, begin, end);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace wordstar
