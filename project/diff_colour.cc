#include "project/diff_colour.h"

#include <algorithm>

namespace project {

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kCyan = "\x1b[36m";
constexpr std::string_view kReset = "\x1b[m";

// The colour of a line of the diff; empty for a plain one.  in_header: the
// lines in front of the first hunk, the "---" and "+++" lines.
std::string_view ColourOf(std::string_view line, bool in_header) {
  if (in_header) return kBold;
  switch (line.empty() ? ' ' : line.front()) {
    case '@':
      return kCyan;
    case '-':
      return kRed;
    case '+':
      return kGreen;
    default:
      return {};
  }
}

}  // namespace

bool UsesColour(ColourChoice choice, bool output_is_terminal,
                const char* no_color, const char* term) {
  switch (choice) {
    case ColourChoice::kAlways:
      return true;
    case ColourChoice::kNever:
      return false;
    case ColourChoice::kAuto:
      break;
  }
  const bool asked_for_none = no_color != nullptr && *no_color != '\0';
  const bool dumb = term != nullptr && std::string_view(term) == "dumb";
  return output_is_terminal && !asked_for_none && !dumb;
}

std::string ColouredDiff(std::string_view diff) {
  std::string out;
  out.reserve(diff.size() + diff.size() / 4);
  bool in_header = true;
  while (!diff.empty()) {
    const std::size_t lf = diff.find('\n');
    const std::size_t size =
        lf == std::string_view::npos ? diff.size() : lf + 1;
    std::string_view line = diff.substr(0, size);
    diff.remove_prefix(size);
    if (line.starts_with("@@")) in_header = false;
    const std::string_view colour = ColourOf(line, in_header);
    if (colour.empty()) {
      out.append(line);
      continue;
    }
    // The line end, and a CR in front of it, stay behind the reset.
    std::size_t body = line.size();
    if (body > 0 && line[body - 1] == '\n') --body;
    if (body > 0 && line[body - 1] == '\r') --body;
    out.append(colour);
    out.append(line.substr(0, body));
    out.append(kReset);
    out.append(line.substr(body));
  }
  return out;
}

}  // namespace project
