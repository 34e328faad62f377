#include "structured/house_style.h"

#include <array>

namespace structured {

namespace {

bool IsWord(const Token& t, Kw kw) {
  return t.kind == TokenKind::kWord && !t.escaped && t.kw == kw;
}

// A line's last token opens a level below it.
bool OpensLevel(const Token& t) {
  if (t.kind != TokenKind::kWord || t.escaped) return false;
  switch (t.kw) {
    case Kw::kBegin: case Kw::kThen: case Kw::kDo: case Kw::kElse:
    case Kw::kRepeat: case Kw::kTry: case Kw::kExcept: case Kw::kFinally:
    case Kw::kOf: case Kw::kRecord: case Kw::kVar: case Kw::kConst:
    case Kw::kType: case Kw::kUses: case Kw::kPrivate: case Kw::kProtected:
    case Kw::kPublic: case Kw::kPublished:
      return true;
    default:
      return false;
  }
}

// The line's first and last code tokens, or false.
bool CodeEnds(const Source& s, const Line& l, std::size_t& first, std::size_t& last) {
  if (l.first_token == Line::kNoToken || l.inside_of != Line::kNoLine || l.past_end)
    return false;
  first = last = s.tokens.size();
  for (std::size_t i = l.first_token; i < s.tokens.size() && s.tokens[i].begin < l.end; ++i) {
    const Token& t = s.tokens[i];
    if (t.kind == TokenKind::kComment || t.kind == TokenKind::kDirective) continue;
    if (first == s.tokens.size()) first = i;
    last = i;
  }
  return first != s.tokens.size() && s.tokens[first].begin == l.ws_end;
}

}  // namespace

int ColumnOf(std::string_view whitespace) {
  int column = 0;
  for (const char c : whitespace) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column;
}

HouseStyle DetectHouseStyle(const Source& s, const StyleSettings& settings) {
  std::array<int, 9> steps{};
  int tab_lines = 0, blank_lines = 0, indented = 0, aligned = 0, flat = 0, deep = 0;
  bool after_indented_begin = false;
  bool have_prev = false;
  int prev_column = 0;
  std::size_t prev_first = 0, prev_last = 0;
  for (const Line& l : s.lines) {
    std::size_t first, last;
    if (!CodeEnds(s, l, first, last)) continue;
    const std::string_view ws = s.text.substr(l.begin, l.ws_end - l.begin);
    const int column = ColumnOf(ws);
    if (!ws.empty()) (ws[0] == '\t' ? tab_lines : blank_lines)++;
    if (after_indented_begin) {
      if (column == prev_column) ++flat;
      if (column > prev_column) ++deep;
    }
    after_indented_begin = false;
    if (have_prev) {
      const Token& opener = s.tokens[prev_last];
      const int step = column - prev_column;
      if (OpensLevel(opener) && step >= 1 && step <= 8) ++steps[step];
      const Token& head = s.tokens[prev_first];
      if (IsWord(s.tokens[first], Kw::kBegin) &&
          (IsWord(opener, Kw::kThen) || IsWord(opener, Kw::kElse) || IsWord(opener, Kw::kDo)) &&
          (IsWord(head, Kw::kIf) || IsWord(head, Kw::kElse) || IsWord(head, Kw::kFor) ||
           IsWord(head, Kw::kWhile) || IsWord(head, Kw::kWith) || IsWord(head, Kw::kEnd))) {
        if (step > 0) ++indented;
        after_indented_begin = step > 0 && last == first;
        if (step == 0) ++aligned;
      }
    }
    have_prev = true;
    prev_column = column;
    prev_first = first;
    prev_last = last;
  }
  HouseStyle style;
  int best = 0;
  for (int w = 1; w <= 8; ++w) {
    if (steps[w] > best) {
      best = steps[w];
      style.indent_width = w;
    }
  }
  if (settings.indent_width >= 1 && settings.indent_width <= 8)
    style.indent_width = settings.indent_width;
  style.begin_indented = settings.begin == BeginPlacement::kAuto
                             ? indented > aligned
                             : settings.begin == BeginPlacement::kIndented;
  style.flat_blocks = flat > deep;
  style.tabs = settings.indent_with == IndentChars::kAuto
                   ? tab_lines > blank_lines
                   : settings.indent_with == IndentChars::kTabs;
  return style;
}

}  // namespace structured
