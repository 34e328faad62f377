// A printed page: the rows of text on its lines, as both renderers take it.
#pragma once

#include <vector>

#include "wordstar/styled_text.h"

namespace wordstar {

enum class RowKind { kHeader, kText, kFooter };

struct Row {
  int line = 1;    // from 1 at the top of the page
  int offset = 0;  // blank columns left of the text: the page offset
  RowKind kind = RowKind::kText;
  StyledText text;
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

}  // namespace wordstar
