#include "wordstar/margin_text.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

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

constexpr std::u32string_view kCut = U"...";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool IsSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

// Where a path begins at byte at: a separator, or a drive and one.
bool BeginsPath(std::string_view text, std::size_t at) {
  if (IsSeparator(text[at])) return true;
  const char c = text[at];
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) &&
         at + 2 < text.size() && text[at + 1] == ':' &&
         IsSeparator(text[at + 2]);
}

// The byte where the file name the text ends with begins, or npos.
std::size_t FileNameBegin(std::string_view text) {
  const std::size_t tab = text.rfind('\t');
  const std::size_t field = tab == std::string_view::npos ? 0 : tab + 1;
  for (std::size_t at = field; at < text.size(); ++at) {
    if ((at == field || text[at - 1] == ' ') && BeginsPath(text, at)) {
      return at;
    }
  }
  const std::size_t blank = text.find_last_of(" \t");
  const std::size_t word = blank == std::string_view::npos ? 0 : blank + 1;
  const bool path = std::any_of(text.begin() + word, text.end(),
                                [](char c) { return IsSeparator(c); });
  return path ? word : std::string_view::npos;
}

// The text, its file name from column name on cut from the left behind a
// separator to leave it at most columns wide; nullopt where even the name
// alone leaves it wider.
std::optional<StyledText> Shortened(const StyledText& text, std::size_t name,
                                    std::size_t columns) {
  for (std::size_t at = name + 1; at + 1 < text.size(); ++at) {
    // What is left: the text up to the name, the cut, the name from at.
    const std::size_t left = name + kCut.size() + text.size() - at;
    if (!IsSeparator(text.chars[at]) || left > columns) continue;
    StyledText shortened;
    shortened.chars = text.chars.substr(0, name);
    shortened.emphasis.assign(
        text.emphasis.begin(),
        text.emphasis.begin() + static_cast<std::ptrdiff_t>(name));
    for (const char32_t c : kCut) shortened.Append(c, text.emphasis[name]);
    shortened.chars += text.chars.substr(at);
    shortened.emphasis.insert(
        shortened.emphasis.end(),
        text.emphasis.begin() + static_cast<std::ptrdiff_t>(at),
        text.emphasis.end());
    return shortened;
  }
  return std::nullopt;
}

// The rows of a margin text and the pitch they are printed at.
struct MarginRows {
  std::vector<StyledText> rows;
  int pitch = kCharactersPerInch;
};

// The text in one row as wide as the sheet, at pica or else at elite, its
// file name shortened where it must be; nullopt where it does not fit.
std::optional<MarginRows> OneRow(const StyledText& text, std::string_view bytes,
                                 const PageSetup& normalized) {
  const std::size_t name_byte = FileNameBegin(bytes);
  const std::size_t name = name_byte == std::string_view::npos
                               ? text.size()
                               : DecodeText(bytes.substr(0, name_byte)).size();
  for (const int pitch : {kCharactersPerInch, kElitePitch}) {
    const auto columns =
        static_cast<std::size_t>(TextColumns(normalized, pitch));
    if (text.size() <= columns) return MarginRows{{text}, pitch};
    if (std::optional<StyledText> shortened = Shortened(text, name, columns)) {
      return MarginRows{{std::move(*shortened)}, pitch};
    }
  }
  return std::nullopt;
}

// The text as rows of the sheet's width.
MarginRows RowsOf(std::string_view text, int page_number,
                  const PageSetup& normalized, MarginFit fit) {
  if (text.empty()) return {};
  const std::string bytes = WithPageNumber(text, page_number);
  const StyledText decoded = DecodeText(bytes);
  if (fit == MarginFit::kOneRow) {
    if (std::optional<MarginRows> one = OneRow(decoded, bytes, normalized)) {
      return std::move(*one);
    }
  }
  return MarginRows{SplitIntoRows(decoded, TextColumns(normalized))};
}

// The rows on the lines from wanted on, moved back into the margin's lines
// [first, last] as far as it has room; rows beyond it are left out.
std::vector<Row> Placed(MarginRows rows, RowKind kind, int offset, int wanted,
                        int first, int last) {
  const int count = static_cast<int>(rows.rows.size());
  const int from = std::max(first, std::min(wanted, last - count + 1));
  std::vector<Row> placed;
  for (int i = 0; i < count && from + i <= last; ++i) {
    placed.push_back(
        Row{from + i, offset, kind, std::move(rows.rows[i]), rows.pitch});
  }
  return placed;
}

}  // namespace

std::vector<Row> HeaderRows(std::string_view text, int page_number,
                            const PageSetup& normalized, MarginFit fit) {
  MarginRows rows = RowsOf(text, page_number, normalized, fit);
  // Its last row on the line .hm blank lines above the text.
  const int wanted = normalized.top_margin - normalized.header_margin -
                     static_cast<int>(rows.rows.size()) + 1;
  return Placed(std::move(rows), RowKind::kHeader, normalized.page_offset,
                wanted, 1, normalized.top_margin);
}

std::vector<Row> FooterRows(std::string_view text, int page_number,
                            const PageSetup& normalized, MarginFit fit) {
  const int last_text_line = normalized.page_length - normalized.bottom_margin;
  return Placed(RowsOf(text, page_number, normalized, fit), RowKind::kFooter,
                normalized.page_offset,
                last_text_line + normalized.footer_margin + 1,
                last_text_line + 1, normalized.page_length);
}

std::string PageNumberFooter(const PageSetup& normalized) {
  return std::string(normalized.page_number_column - 1, ' ') + kPageNumberMark;
}

}  // namespace wordstar
