// The header and the footer of a page, placed in its top and bottom margin
// as WordStar places them.
//
// The text is the .he or .fo command's, every '#' in it replaced by the page
// number (one in the footer's path too, as WordStar prints it), its print
// controls and tabs read as on any line: a tab moves to the next stop of
// eight columns, counted from the page offset, as WordStar prints a tab
// character.  A text wider than the sheet goes on in the next row, as a line
// of text does.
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

// normalized: the page's set-up, Normalized.
std::vector<Row> HeaderRows(std::string_view text, int page_number,
                            const PageSetup& normalized);
std::vector<Row> FooterRows(std::string_view text, int page_number,
                            const PageSetup& normalized);

// The footer WordStar prints when a document sets none: the page number
// alone, at column .pc.
std::string PageNumberFooter(const PageSetup& normalized);

}  // namespace wordstar
