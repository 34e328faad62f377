// A printed page: the rows of text on its lines, as both renderers take it.
#pragma once

#include <vector>

#include "wordstar/page_setup.h"
#include "wordstar/styled_text.h"

namespace wordstar {

enum class RowKind { kHeader, kText, kFooter };

struct Row {
  int line = 1;    // from 1 at the top of the page
  int offset = 0;  // blank columns left of the text: the page offset
  RowKind kind = RowKind::kText;
  StyledText text;
  // Characters an inch of the text; the offset's columns are always
  // kCharactersPerInch ones.
  int pitch = kCharactersPerInch;
};

struct Page {
  int number = 1;
  int length = 66;        // lines, six an inch
  int columns = 79;       // of text, on the sheet right of the page offset
  std::vector<Row> rows;  // top to bottom
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  // Called once for each page, in order, as soon as it is complete.
  virtual void TakePage(const Page& page) = 0;
};

// The text in rows of at most columns characters (columns >= 1); an empty
// text is one empty row.  A text longer than that goes on in the next row:
// broken behind its last blank where that leaves the row at least half
// full, else where the row is full.  No character is dropped, and every
// blank stays with the row it ends.
std::vector<StyledText> SplitIntoRows(const StyledText& text, int columns);

// What stands in the number column of a row that goes on with a line: the
// arrow DejaVu Sans Mono draws, under the line number's last digit.
inline constexpr char32_t kContinuationMark = U'\u21AA';

// A line of text in rows, as SplitIntoRows splits it; but a line that
// begins with a line number as the listing numbers its lines (blanks,
// digits, ':' and a blank: "  12: ") goes on under its own text, each
// further row behind as many columns, kContinuationMark under the number's
// last digit and blanks around it.  A row too narrow to leave the text at
// least as many columns as the number takes splits as SplitIntoRows does.
std::vector<StyledText> SplitLineIntoRows(const StyledText& text, int columns);

}  // namespace wordstar
