#include "wordstar/page.h"

#include <cstddef>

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

StyledText Part(const StyledText& text, std::size_t begin, std::size_t end) {
  StyledText part;
  part.chars.assign(text.chars, begin, end - begin);
  part.emphasis.assign(text.emphasis.begin() + begin,
                       text.emphasis.begin() + end);
  return part;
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

}  // namespace wordstar
