// The header and the footer of a page, placed in its top and bottom margin
// as WordStar places them.
//
// The text is the .he or .fo command's, every '#' in it replaced by the page
// number (one in the footer's path too, as WordStar prints it), its print
// controls and tabs read as on any line: a tab moves to the next stop of
// eight columns, counted from the page offset, as WordStar prints a tab
// character.  A text wider than the sheet goes on in the next row, as a line
// of text does, or is fitted into one row (MarginFit::kOneRow):
//
// - its file name shortened from the left, ".../dir/NAME.PAS", keeping as
//   many of its last directories as fit and at least its own name; the
//   file name is the path the text ends with: from the first blank-led '/'
//   or '\' or drive ("C:\") behind its last tab, else its last word where
//   that holds a '/' or '\' (the listing's "Datei : C:\TP\DEMO.PAS");
// - where even that leaves it too wide, the whole row at elite pitch (12
//   characters an inch), its file name shortened as far as that still
//   needs;
// - where not even that fits, it goes on in the next row after all.
//
// The header's last row stands .hm blank lines above the first line of
// text, the footer's first row .fm blank lines below the last: with the
// listing's .mb 4 and WordStar's .fm 2 the footer is printed on line 65 of
// 66.  Rows that would leave their margin are moved back into it, as far as
// it has room; what does not fit a margin at all (a margin of no lines, or
// fewer lines than rows) is left out of the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordstar/page.h"
#include "wordstar/page_setup.h"

namespace wordstar {

// How a header or footer wider than the sheet is printed: on in the next
// rows, as on a screen, or in one row, as on paper.
enum class MarginFit { kWrap, kOneRow };

// normalized: the page's set-up, Normalized.
std::vector<Row> HeaderRows(std::string_view text, int page_number,
                            const PageSetup& normalized, MarginFit fit);
std::vector<Row> FooterRows(std::string_view text, int page_number,
                            const PageSetup& normalized, MarginFit fit);

// The footer WordStar prints when a document sets none: the page number
// alone, at column .pc.
std::string PageNumberFooter(const PageSetup& normalized);

}  // namespace wordstar
