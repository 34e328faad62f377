#include "lsp/text_edits.h"

#include <algorithm>
#include <cstddef>

namespace lsp {
namespace {

// A stretch of bytes, [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
  std::size_t size() const { return end - begin; }
};

// The same stretch of both texts.
struct Hunk {
  Span old_bytes;
  Span new_bytes;
};

// Lines [first_a, end_a) of a against lines [first_b, end_b) of b.
Hunk LinesHunk(const LineIndex& a, const LineIndex& b, std::size_t first_a,
               std::size_t end_a, std::size_t first_b, std::size_t end_b) {
  return {{a.LineStart(first_a), a.LineStart(end_a)},
          {b.LineStart(first_b), b.LineStart(end_b)}};
}

// Unchanged lines of fewer bytes than this between two runs of changed lines
// go into one edit with them: they cost less in the answer than an edit's
// own JSON, and thousands of small edits cost the server and the editor far
// more than the same changes in fewer, larger ones.
constexpr std::size_t kEditBytes = 80;

// The stretches of whole lines that differ: one between the lines both texts
// begin and end with, or, where it has as many lines in both, one for each
// run of lines that differ, runs close together taken as one.
std::vector<Hunk> DifferingLines(const LineIndex& a, const LineIndex& b) {
  const std::size_t n = a.LineCount();
  const std::size_t m = b.LineCount();
  const std::size_t shorter = std::min(n, m);
  std::size_t prefix = 0;
  while (prefix < shorter && a.Line(prefix) == b.Line(prefix)) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         a.Line(n - 1 - suffix) == b.Line(m - 1 - suffix)) {
    ++suffix;
  }
  const std::size_t end_a = n - suffix;
  const std::size_t end_b = m - suffix;
  if (prefix == end_a && prefix == end_b) return {};
  if (end_a - prefix != end_b - prefix) {
    return {LinesHunk(a, b, prefix, end_a, prefix, end_b)};
  }
  // Lines [run, end) differ; lines [end, next) are equal.  The middle's
  // first and last lines differ.
  std::vector<Hunk> hunks;
  std::size_t run = prefix;
  std::size_t end = prefix + 1;
  for (;;) {
    while (end < end_a && a.Line(end) != b.Line(end)) ++end;
    if (end == end_a) break;
    std::size_t next = end;
    while (a.Line(next) == b.Line(next)) ++next;
    if (a.LineStart(next) - a.LineStart(end) >= kEditBytes) {
      hunks.push_back(LinesHunk(a, b, run, end, run, end));
      run = next;
    }
    end = next + 1;
  }
  hunks.push_back(LinesHunk(a, b, run, end_a, run, end_a));
  return hunks;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether an edit may begin or end in front of text[i].
bool IsCut(std::string_view text, std::size_t i) {
  return i == 0 || i == text.size() ||
         (!IsContinuation(text[i]) &&
          !(text[i - 1] == '\r' && text[i] == '\n'));
}

bool IsCutInBoth(std::string_view a, std::size_t i, std::string_view b,
                 std::size_t j) {
  return IsCut(a, i) && IsCut(b, j);
}

// Leaves out the bytes both sides of the hunk begin and end with.
Hunk Narrow(std::string_view a, std::string_view b, Hunk h) {
  Span& x = h.old_bytes;
  Span& y = h.new_bytes;
  const std::size_t shorter = std::min(x.size(), y.size());
  std::size_t head = 0;
  while (head < shorter && a[x.begin + head] == b[y.begin + head]) ++head;
  while (head > 0 && !IsCutInBoth(a, x.begin + head, b, y.begin + head)) --head;
  std::size_t tail = 0;
  while (tail < shorter - head && a[x.end - 1 - tail] == b[y.end - 1 - tail]) {
    ++tail;
  }
  while (tail > 0 && !IsCutInBoth(a, x.end - tail, b, y.end - tail)) --tail;
  x = {x.begin + head, x.end - tail};
  y = {y.begin + head, y.end - tail};
  return h;
}

}  // namespace

std::vector<TextEdit> EditsBetween(std::string_view old_text,
                                   std::string_view new_text,
                                   PositionEncoding encoding) {
  const LineIndex a(old_text);
  const LineIndex b(new_text);
  std::vector<TextEdit> edits;
  for (const Hunk& lines : DifferingLines(a, b)) {
    const Hunk h = Narrow(old_text, new_text, lines);
    edits.push_back({a.PositionOf(h.old_bytes.begin, encoding),
                     a.PositionOf(h.old_bytes.end, encoding),
                     new_text.substr(h.new_bytes.begin, h.new_bytes.size())});
  }
  return edits;
}

}  // namespace lsp
