// The page as WordStar lays it out: a sheet 8.5 inches wide of lines six an
// inch, the text ten characters an inch; the dot commands set its length,
// margins and offset.  The defaults are WordStar's own, which a document
// without dot commands is printed with: 55 lines of text from line 4, the
// page number in the middle of its default right margin of 65 columns.
#pragma once

namespace wordstar {

inline constexpr int kLinesPerInch = 6;
inline constexpr int kCharactersPerInch = 10;
// A printer's smaller pitch, that a header or footer too wide for the
// sheet may be printed at (wordstar/margin_text.h).
inline constexpr int kElitePitch = 12;
inline constexpr int kPaperColumns = 85;  // 8.5 inches
// 200 inches, the longest page PDF readers take.
inline constexpr int kLongestPage = 200 * kLinesPerInch;

struct PageSetup {
  int page_length = 66;   // .pl: lines of the page, 11 inches
  int top_margin = 3;     // .mt: lines above the text, the header's among them
  int bottom_margin = 8;  // .mb: lines below it, the footer's among them
  int header_margin = 2;  // .hm: blank lines between the header and the text
  int footer_margin = 2;  // .fm: blank lines between the text and the footer
  int page_offset = 8;    // .po: blank columns left of the text
  // .pc: the column (from 1) of the page number printed without a footer.
  int page_number_column = 33;
  bool page_numbers = true;  // .op leaves that number out, .pg prints it again
};

// The set-up as printed: the page at most kLongestPage lines long, margins
// that leave at least one line of text, an offset that leaves the text at
// least one column of the sheet, the page number's column on the sheet.
PageSetup Normalized(PageSetup setup);

// The columns a line of text has on the sheet right of the offset, at the
// pitch given (characters an inch).
int TextColumns(const PageSetup& normalized, int pitch = kCharactersPerInch);
// The lines of text a page holds: .pl - .mt - .mb.
int TextLines(const PageSetup& normalized);

}  // namespace wordstar
