#include "wordstar/terminal_renderer.h"

#include <optional>

namespace wordstar {

namespace {

constexpr std::string_view kEndEmphasis = "\x1b[0m";

std::string_view EmphasisCode(std::uint8_t emphasis) {
  const bool bold = LooksBold(emphasis);
  const bool underline = (emphasis & kUnderline) != 0;
  if (bold && underline) return "\x1b[1;4m";
  if (bold) return "\x1b[1m";
  if (underline) return "\x1b[4m";
  return "";
}

}  // namespace

void TerminalRenderer::TakePage(const Page& page) {
  std::string out;
  if (!first_) out += std::string(page.columns, '-') + "\n";
  first_ = false;
  std::optional<RowKind> previous;
  for (const Row& row : page.rows) {
    if (previous && *previous != row.kind) out += '\n';
    previous = row.kind;
    AppendRow(out, row.text);
    out += '\n';
  }
  write_(out);
}

void TerminalRenderer::AppendRow(std::string& out, const StyledText& text) {
  ForEachRun(text, [&](std::size_t begin, std::size_t end, std::uint8_t e) {
    const std::string_view code = EmphasisCode(e);
    out += code;
    for (std::size_t i = begin; i < end; ++i) {
      encoding_.Append(out, text.chars[i]);
    }
    if (!code.empty()) out += kEndEmphasis;
  });
}

}  // namespace wordstar
