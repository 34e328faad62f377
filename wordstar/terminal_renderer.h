// The pages as text for a terminal, or for a pager that shows a terminal's
// codes (less -R).
//
// Each page is its header, a blank line, its lines of text, a blank line
// and its footer, as the paginator placed them; a rule of dashes as wide as
// the page's text stands between one page and the next.  The margins'
// other blank lines and the page offset are left out: a screen has no
// paper edge to keep off.  Bold and double strike are bold (SGR 1),
// underline underlined (SGR 4), each run of emphasis ended by SGR 0; the
// characters are the terminal's (wordstar/terminal_encoding.h), so that no
// byte of the document but its text reaches the terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "wordstar/page.h"
#include "wordstar/terminal_encoding.h"

namespace wordstar {

class TerminalRenderer : public PageSink {
 public:
  // write takes the text of each page in turn.
  using Write = std::function<void(std::string_view text)>;
  TerminalRenderer(TerminalEncoding& encoding, Write write)
      : encoding_(encoding), write_(std::move(write)) {}

  void TakePage(const Page& page) override;

 private:
  void AppendRow(std::string& out, const StyledText& text);

  TerminalEncoding& encoding_;
  Write write_;
  bool first_ = true;
};

}  // namespace wordstar
