// The structured style on any bytes, in every combination of its settings.
//
// Input: the first byte chooses the settings (the width, the begin
// placement, tabs or blanks, each fixed or the file's own; the case mode;
// every word or reserved words only; re-indenting or not), the rest is the
// source.
//
// What must always hold: no crash or sanitizer report, however deep the
// nesting; every line keeps its bytes behind its leading blanks and tabs,
// letters aside, and in mode U those too; a line of blanks only stays as it
// is; and formatting the output again gives the output.  A partial run (a
// range of lines taken from the new text, the rest kept, as --lines does)
// formatted again with the same range gives what it gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "project/line_ranges.h"
#include "structured/structured_style.h"

namespace {

// The text without each line's leading blanks and tabs, letters folded to
// lower case when fold is set.
std::string Normal(std::string_view text, bool fold) {
  std::string out;
  out.reserve(text.size());
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == ' ' || c == '\t')) continue;
    line_start = c == '\n' || c == '\r';
    out += (fold && c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
  }
  return out;
}

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return out;
}

// The lines of blanks only, by their place in the text.
std::string BlankLines(std::string_view text) {
  std::string out;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    if (line.find_first_not_of(" \t") == std::string_view::npos) out += line;
    out += '|';
    if (end == text.size()) break;
    begin = end +
            (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'
                 ? 2
                 : 1);
  }
  return out;
}

// The lines of range taken from the new text of text, the rest kept.
std::string PartialRun(std::string_view text,
                       const structured::StyleSettings& settings,
                       const project::LineRange& range) {
  const structured::LineSpan changing[] = {{range.first, range.last}};
  const std::string formatted =
      structured::FormatStructured(text, settings, nullptr, changing);
  const std::optional<std::string> spliced =
      project::SpliceKeptLines(text, formatted, {range});
  if (!spliced) std::abort();  // the style keeps every line
  return *spliced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const unsigned b = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  structured::StyleSettings settings;
  settings.indent_width = (b & 3) == 0 ? 0 : static_cast<int>(b & 3) * 2 + 1;
  settings.begin = static_cast<structured::BeginPlacement>((b >> 2) % 3);
  settings.indent_with = (b & 16) ? structured::IndentChars::kTabs
                                  : structured::IndentChars::kAuto;
  settings.case_mode = static_cast<engine::CaseMode>((b >> 5) & 3);
  settings.respell_all = (b & 0x80) != 0;
  settings.reindent = (b % 7) != 6;
  const std::string out = structured::FormatStructured(text, settings, nullptr);
  const bool unchanged_case =
      settings.case_mode == engine::CaseMode::kUnchanged;
  if (Normal(out, !unchanged_case) != Normal(text, !unchanged_case))
    std::abort();
  // Not re-indenting, only letters change.
  if (!settings.reindent &&
      (out.size() != text.size() || Folded(out) != Folded(text)))
    std::abort();
  if (BlankLines(out) != BlankLines(text)) std::abort();
  if (structured::FormatStructured(out, settings, nullptr) != out) std::abort();
  const long long first = 1 + static_cast<long long>(text.size() % 5);
  const project::LineRange range{first, first + static_cast<long long>(b % 4)};
  const std::string partial = PartialRun(text, settings, range);
  if (PartialRun(partial, settings, range) != partial) std::abort();
  return 0;
}
