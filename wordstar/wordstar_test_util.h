// What the tests of the reader compare: text as UTF-8 with its emphasis
// marked, and the pages the paginator gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "wordstar/page.h"
#include "wordstar/paginator.h"
#include "wordstar/styled_text.h"

namespace wordstar::testing {

// The text as UTF-8, each run with emphasis as {letters:text}: b bold,
// d double strike, u underline ("{d:begin} x").
inline std::string Marked(const StyledText& text) {
  std::string out;
  ForEachRun(text, [&](std::size_t begin, std::size_t end, std::uint8_t e) {
    std::string run;
    for (std::size_t i = begin; i < end; ++i) {
      cp437::AppendUtf8(run, text.chars[i]);
    }
    if (e == kPlain) {
      out += run;
      return;
    }
    out += '{';
    if (e & kBold) out += 'b';
    if (e & kDoubleStrike) out += 'd';
    if (e & kUnderline) out += 'u';
    out += ':' + run + '}';
  });
  return out;
}

class CollectedPages : public PageSink {
 public:
  void TakePage(const Page& page) override { pages.push_back(page); }
  std::vector<Page> pages;
};

// The pages of a document given as its lines.
inline std::vector<Page> PagesOf(const std::vector<std::string>& lines,
                                 MarginFit fit = MarginFit::kWrap) {
  CollectedPages collected;
  Paginator paginator(collected, fit);
  for (const std::string& line : lines) paginator.TakeLine(line);
  paginator.Finish();
  return collected.pages;
}

// The rows of one kind on a page, as "line@offset:text", a pitch other
// than pica as "line@offset/pitch:text".
inline std::vector<std::string> RowsOf(const Page& page, RowKind kind) {
  std::vector<std::string> rows;
  for (const Row& row : page.rows) {
    if (row.kind != kind) continue;
    const std::string pitch =
        row.pitch == kCharactersPerInch ? "" : "/" + std::to_string(row.pitch);
    rows.push_back(std::to_string(row.line) + "@" + std::to_string(row.offset) +
                   pitch + ":" + Marked(row.text));
  }
  return rows;
}

}  // namespace wordstar::testing
