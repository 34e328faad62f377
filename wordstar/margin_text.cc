#include "wordstar/margin_text.h"

#include <algorithm>

#include "wordstar/text_decoder.h"

namespace wordstar {

namespace {

constexpr char kPageNumberMark = '#';

std::string WithPageNumber(std::string_view text, int page_number) {
  const std::string number = std::to_string(page_number);
  std::string out;
  for (const char c : text) {
    if (c == kPageNumberMark) {
      out += number;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The text as rows of the sheet's width.
std::vector<StyledText> RowsOf(std::string_view text, int page_number,
                               const PageSetup& normalized) {
  if (text.empty()) return {};
  return SplitIntoRows(DecodeText(WithPageNumber(text, page_number)),
                       TextColumns(normalized));
}

// The rows on the lines from wanted on, moved back into the margin's lines
// [first, last] as far as it has room; rows beyond it are left out.
std::vector<Row> Placed(std::vector<StyledText> rows, RowKind kind, int offset,
                        int wanted, int first, int last) {
  const int count = static_cast<int>(rows.size());
  const int from = std::max(first, std::min(wanted, last - count + 1));
  std::vector<Row> placed;
  for (int i = 0; i < count && from + i <= last; ++i) {
    placed.push_back(Row{from + i, offset, kind, std::move(rows[i])});
  }
  return placed;
}

}  // namespace

std::vector<Row> HeaderRows(std::string_view text, int page_number,
                            const PageSetup& normalized) {
  std::vector<StyledText> rows = RowsOf(text, page_number, normalized);
  // Its last row on the line .hm blank lines above the text.
  const int wanted = normalized.top_margin - normalized.header_margin -
                     static_cast<int>(rows.size()) + 1;
  return Placed(std::move(rows), RowKind::kHeader, normalized.page_offset,
                wanted, 1, normalized.top_margin);
}

std::vector<Row> FooterRows(std::string_view text, int page_number,
                            const PageSetup& normalized) {
  const int last_text_line = normalized.page_length - normalized.bottom_margin;
  return Placed(RowsOf(text, page_number, normalized), RowKind::kFooter,
                normalized.page_offset,
                last_text_line + normalized.footer_margin + 1,
                last_text_line + 1, normalized.page_length);
}

std::string PageNumberFooter(const PageSetup& normalized) {
  return std::string(normalized.page_number_column - 1, ' ') + kPageNumberMark;
}

}  // namespace wordstar
