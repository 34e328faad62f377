#include "project/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "project/edit_script.h"

namespace project {
namespace {

constexpr std::size_t kContext = 3;
using Lines = std::vector<std::string_view>;

bool NeedsQuotes(std::string_view path) {
  return std::any_of(path.begin(), path.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u > '~' || c == '"' || c == '\\';
  });
}

std::string Quoted(std::string_view path) {
  std::string quoted = "\"";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (u < ' ' || u > '~') {
      quoted += '\\';
      quoted += static_cast<char>('0' + (u >> 6));
      quoted += static_cast<char>('0' + ((u >> 3) & 7));
      quoted += static_cast<char>('0' + (u & 7));
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

// The lines [begin, begin + count) of a side as a hunk header writes them:
// "3" for one line, "3,4" for several, and for none the line in front of
// the place ("2,0"; "0,0" at the start).
std::string HeaderRange(std::size_t begin, std::size_t count) {
  if (count == 0) return std::to_string(begin) + ",0";
  if (count == 1) return std::to_string(begin + 1);
  return std::to_string(begin + 1) + "," + std::to_string(count);
}

void AppendLines(std::string& out, char mark, const Lines& lines,
                 std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    out += mark;
    out.append(lines[i]);
    if (lines[i].back() != '\n') out += "\n\\ No newline at end of file\n";
  }
}

// One hunk: the changes given, the equal lines between them, and up to
// kContext equal lines in front of the first and behind the last.
void AppendHunk(std::string& out, const Lines& old_lines,
                const Lines& new_lines, std::span<const Change> changes) {
  const Change& first = changes.front();
  const Change& last = changes.back();
  const std::size_t lead = std::min(kContext, first.old_begin);
  const std::size_t trail = std::min(kContext, old_lines.size() - last.old_end);
  const std::size_t old_begin = first.old_begin - lead;
  const std::size_t new_begin = first.new_begin - lead;
  out += "@@ -" + HeaderRange(old_begin, last.old_end + trail - old_begin) +
         " +" + HeaderRange(new_begin, last.new_end + trail - new_begin) +
         " @@\n";
  std::size_t at = old_begin;
  for (const Change& c : changes) {
    AppendLines(out, ' ', old_lines, at, c.old_begin);
    AppendLines(out, '-', old_lines, c.old_begin, c.old_end);
    AppendLines(out, '+', new_lines, c.new_begin, c.new_end);
    at = c.old_end;
  }
  AppendLines(out, ' ', old_lines, at, last.old_end + trail);
}

}  // namespace

std::string UnifiedDiff(std::string_view path, std::string_view old_text,
                        std::string_view new_text) {
  const Lines old_lines = DiffLines(old_text);
  const Lines new_lines = DiffLines(new_text);
  const std::vector<Change> changes = EditScript(old_lines, new_lines);
  if (changes.empty()) return {};
  const std::string name = NeedsQuotes(path) ? Quoted(path) : std::string(path);
  std::string out = "--- " + name + "\n+++ " + name + "\n";
  for (std::size_t first = 0; first < changes.size();) {
    std::size_t last = first;
    while (last + 1 < changes.size() &&
           changes[last + 1].old_begin - changes[last].old_end <=
               2 * kContext) {
      ++last;
    }
    AppendHunk(out, old_lines, new_lines,
               std::span(changes).subspan(first, last - first + 1));
    first = last + 1;
  }
  return out;
}

}  // namespace project
