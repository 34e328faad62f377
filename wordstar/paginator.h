// Lays the lines of a WordStar document out on pages, applying its dot
// commands as WordStar prints them:
//
//   .pl .mt .mb .hm .fm .po .pc  the page set-up (wordstar/page_setup.h)
//   .he .fo   the header and the footer (wordstar/margin_text.h); one of
//             them without text cancels it
//   .pa       a new page; .cp n a new page unless n lines of text are left
//   .pn n     n is the number of the next page, .op and .pg leave out and
//             print again the page number that stands without a footer
//   .. .ig    comments
//
// Every other dot command (.rm among them) is ignored, and no dot command
// is printed.  A page begins with its first line of text: the set-up,
// header and number in force then are the page's, and a change after that
// counts from the next page, so that a .pa or a full page followed by new
// settings starts the next page with them; the footer is the one in force
// when the page is complete.  The page offset counts from the next line.
//
// .rm is the editor's right margin: a line is printed as it stands, past
// it.  A line wider than the sheet right of the offset goes on in the next
// row, a listing's line under its own text (SplitLineIntoRows in
// wordstar/page.h), and each row takes a line of the page: a page holds as
// many rows as its set-up has lines of text, and the rest of a line goes on
// at the top of the next.  A header or footer wider than the sheet goes on
// in the next row or is fitted into one (wordstar/margin_text.h), as the
// paginator is told.  A .pa on a page without text yet starts no empty
// page; a document without text is one empty page, with its footer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wordstar/dot_command.h"
#include "wordstar/margin_text.h"
#include "wordstar/page.h"
#include "wordstar/page_setup.h"

namespace wordstar {

class Paginator {
 public:
  // fit: how a header or footer wider than the sheet is printed.
  explicit Paginator(PageSink& sink, MarginFit fit = MarginFit::kWrap)
      : sink_(sink), fit_(fit) {}
  Paginator(const Paginator&) = delete;
  Paginator& operator=(const Paginator&) = delete;

  // One line of the document, without its line end.
  void TakeLine(std::string_view line);
  // The end of the document: the page being filled is complete.
  void Finish();

 private:
  void Take(const DotCommand& command);
  void TakeTextRow(StyledText text, int offset);
  void OpenPage();
  void ClosePage();

  PageSink& sink_;
  const MarginFit fit_;
  PageSetup setup_;  // as the dot commands so far set it
  std::optional<std::string> header_;
  std::optional<std::string> footer_;
  int next_number_ = 1;
  bool number_given_ = false;  // a .pn since the page began
  bool open_ = false;          // a page is being filled
  PageSetup page_setup_;       // of that page, normalized
  Page page_;
  int text_rows_ = 0;  // on that page
  long long pages_ = 0;
};

}  // namespace wordstar
