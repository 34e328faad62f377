#include "structured/tokenizer.h"

#include <array>
#include <cstring>

namespace structured {

namespace {

constexpr char kCtrlZ = '\x1a';

// The classes of a byte, one table lookup.
enum : std::uint8_t {
  kBlank = 1,       // blank, tab, line end: between tokens
  kIdentStart = 2,  // letter or '_'
  kDigitClass = 4,
  kHexLetter = 8,
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (const unsigned char c : {' ', '\t', '\n', '\r'}) classes[c] = kBlank;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kIdentStart;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kIdentStart;
  classes['_'] = kIdentStart;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigitClass;
  for (int c = 'a'; c <= 'f'; ++c) classes[c] |= kHexLetter;
  for (int c = 'A'; c <= 'F'; ++c) classes[c] |= kHexLetter;
  return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

std::uint8_t ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
bool IsIdentStart(char c) { return (ClassOf(c) & kIdentStart) != 0; }
bool IsIdentChar(char c) {
  return (ClassOf(c) & (kIdentStart | kDigitClass)) != 0;
}
bool IsDigit(char c) { return (ClassOf(c) & kDigitClass) != 0; }
bool IsHexDigit(char c) {
  return (ClassOf(c) & (kDigitClass | kHexLetter)) != 0;
}
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

void SplitLines(std::string_view text, std::size_t program_end,
                std::vector<Line>& lines) {
  lines.clear();
  lines.reserve(text.size() / 32 + 1);
  const char* const base = text.data();
  const std::size_t n = text.size();
  std::size_t at = 0;
  while (true) {
    Line line;
    line.begin = static_cast<std::uint32_t>(at);
    std::size_t ws = at;
    while (ws < n && (text[ws] == ' ' || text[ws] == '\t')) ++ws;
    // The line ends at the first '\n' or '\r': both found by memchr, the
    // '\r' only in front of the '\n'.
    const void* lf = std::memchr(base + ws, '\n', n - ws);
    std::size_t end =
        lf == nullptr
            ? n
            : static_cast<std::size_t>(static_cast<const char*>(lf) - base);
    if (const void* cr = std::memchr(base + ws, '\r', end - ws); cr != nullptr)
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
    line.ws_end = static_cast<std::uint32_t>(ws);
    line.end = static_cast<std::uint32_t>(end);
    line.past_end = ws >= program_end && at < n;
    lines.push_back(line);
    if (end == n) break;
    at = end +
         (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
    if (at == n) break;  // the last line has its line end
  }
}

// The conditional a directive's text ("{$IFDEF X}", "(*$ELSE*)") opens,
// divides or closes.
Conditional ConditionalOf(std::string_view d) {
  std::size_t i = d[0] == '{' ? 2 : 3;
  char name[8];
  std::size_t k = 0;
  while (i < d.size() && k < sizeof name && IsIdentChar(d[i])) {
    const char c = d[i++];
    name[k++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
  }
  if (i < d.size() && IsIdentChar(d[i])) return Conditional::kNone;
  const std::string_view w(name, k);
  // IFC, ELSEC, ELIFC, ENDC: the Mac Pascal spellings.
  if (w == "IF" || w == "IFDEF" || w == "IFNDEF" || w == "IFOPT" || w == "IFC")
    return Conditional::kIf;
  if (w == "ELSE" || w == "ELSEC") return Conditional::kElse;
  if (w == "ELSEIF" || w == "ELIFC") return Conditional::kElseIf;
  if (w == "ENDIF" || w == "IFEND" || w == "ENDC") return Conditional::kEnd;
  return Conditional::kNone;
}

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t end, Source& source)
      : s_(text), n_(end), source_(source), next_begin_(LineBegin(1)) {}

  void Run() {
    std::size_t i = 0;
    while (i < n_) {
      if (ClassOf(s_[i]) & kBlank) {
        ++i;
        continue;
      }
      i = One(i);
    }
  }

 private:
  // Reads the token at i; returns where the next begins.
  std::size_t One(std::size_t i) {
    const char c = s_[i];
    const char d = i + 1 < n_ ? s_[i + 1] : '\0';
    if (c == '{') {
      if (d == '$') return Directive(i, Find(i + 1, "}", 1));
      return Add(i, nested_ ? Nested(i + 1, '{') : Find(i + 1, "}", 1),
                 TokenKind::kComment);
    }
    if (c == '(' && d == '*') {
      if (i + 2 < n_ && s_[i + 2] == '$')
        return Directive(i, Find(i + 2, "*)", 2));
      return Add(i, nested_ ? Nested(i + 2, '(') : Find(i + 2, "*)", 2),
                 TokenKind::kComment);
    }
    if (c == '/' && d == '/') {
      std::size_t e = i + 2;
      while (e < n_ && !IsLineEnd(s_[e])) ++e;
      return Add(i, e, TokenKind::kComment);
    }
    if (c == '\'') {
      if (const std::size_t e = MultiLineString(i); e != 0)
        return Add(i, e, TokenKind::kString);
      std::size_t e = i + 1;
      while (e < n_ && !IsLineEnd(s_[e])) {
        if (s_[e] == '\'') {
          if (e + 1 < n_ && s_[e + 1] == '\'') {
            e += 2;
            continue;
          }
          ++e;
          break;
        }
        ++e;
      }
      return Add(i, e, TokenKind::kString);
    }
    if (c == '#') {
      std::size_t e = i + 1;
      if (e < n_ && s_[e] == '$') {
        ++e;
        while (e < n_ && IsHexDigit(s_[e])) ++e;
      } else {
        while (e < n_ && IsDigit(s_[e])) ++e;
      }
      return Add(i, e, TokenKind::kString);
    }
    if (IsIdentStart(c)) return Word(i, i, false);
    if (c == '&' && IsIdentStart(d)) return Word(i, i + 1, true);
    if (IsDigit(c)) return Number(i);
    if ((c == '$' && IsHexDigit(d)) || (c == '%' && (d == '0' || d == '1')) ||
        (c == '&' && d >= '0' && d <= '7')) {
      std::size_t e = i + 1;
      while (e < n_ && IsHexDigit(s_[e])) ++e;
      return Add(i, e, TokenKind::kNumber);
    }
    return Symbol(i, c, d);
  }

  // A string of lines: ''' at the end of a line, up to the line
  // that begins with '''.  Returns its end, or 0 where none begins at i.
  std::size_t MultiLineString(std::size_t i) const {
    if (i + 3 > n_ || s_.compare(i, 3, "\'\'\'") != 0) return 0;
    std::size_t e = i + 3;
    while (e < n_ && (s_[e] == ' ' || s_[e] == '\t')) ++e;
    if (e >= n_ || !IsLineEnd(s_[e])) return 0;
    while (e < n_) {
      while (e < n_ && !IsLineEnd(s_[e])) ++e;
      while (e < n_ && IsLineEnd(s_[e])) ++e;
      std::size_t b = e;
      while (b < n_ && (s_[b] == ' ' || s_[b] == '\t')) ++b;
      if (b + 3 <= n_ && s_.compare(b, 3, "\'\'\'") == 0) return b + 3;
    }
    return 0;
  }

  std::size_t Word(std::size_t begin, std::size_t from, bool escaped) {
    std::size_t e = from + 1;
    while (e < n_ && IsIdentChar(s_[e])) ++e;
    const std::size_t next = Add(begin, e, TokenKind::kWord);
    Token& t = source_.tokens.back();
    t.escaped = escaped;
    if (!escaped) {
      t.kw = begin + kKeywordSlack <= s_.size()
                 ? KeywordOfPadded(s_.data() + begin, e - begin)
                 : KeywordOf(s_.substr(begin, e - begin));
    }
    return next;
  }

  std::size_t Number(std::size_t i) {
    std::size_t e = i;
    while (e < n_ && IsDigit(s_[e])) ++e;
    // A fraction, but not the '..' of a range.
    if (e + 1 < n_ && s_[e] == '.' && IsDigit(s_[e + 1])) {
      ++e;
      while (e < n_ && IsDigit(s_[e])) ++e;
    }
    if (e < n_ && (s_[e] == 'e' || s_[e] == 'E')) {
      std::size_t x = e + 1;
      if (x < n_ && (s_[x] == '+' || s_[x] == '-')) ++x;
      if (x < n_ && IsDigit(s_[x])) {
        e = x;
        while (e < n_ && IsDigit(s_[e])) ++e;
      }
    }
    return Add(i, e, TokenKind::kNumber);
  }

  // The symbols of two characters: := <= >= <> .. ** += -= *= /= >< (. .)
  static bool IsPair(char c, char d) {
    switch (c) {
      case ':':
      case '+':
      case '-':
      case '/':
        return d == '=';
      case '<':
        return d == '=' || d == '>';
      case '>':
        return d == '=' || d == '<';
      case '*':
        return d == '*' || d == '=';
      case '.':
        return d == '.' || d == ')';
      case '(':
        return d == '.';
      default:
        return false;
    }
  }

  std::size_t Symbol(std::size_t i, char c, char d) {
    const bool pair = IsPair(c, d);
    const std::size_t next = Add(i, i + (pair ? 2 : 1), TokenKind::kSymbol);
    Token& t = source_.tokens.back();
    t.c0 = c;
    t.c1 = pair ? d : '\0';
    // "(." and ".)" are the other spellings of brackets.
    if (c == '(' && d == '.') t = Bracket(t, '[');
    if (c == '.' && d == ')') t = Bracket(t, ']');
    return next;
  }

  static Token Bracket(Token t, char c) {
    t.c0 = c;
    t.c1 = '\0';
    return t;
  }

  // A directive; {$MODE} and {$MODESWITCH NESTEDCOMMENTS} say whether the
  // comments behind it nest.
  std::size_t Directive(std::size_t begin, std::size_t end) {
    const std::size_t next = Add(begin, end, TokenKind::kDirective);
    std::string_view d = s_.substr(begin, end - begin);
    d.remove_prefix(d[0] == '{' ? 2 : 3);
    const std::string_view name = Word(d);
    const std::string_view value = Word(d);
    if (Is(name, "MODE")) {
      nested_ = Is(value, "FPC") || Is(value, "OBJFPC") || Is(value, "DEFAULT");
    } else if (Is(name, "MODESWITCH") && Is(value, "NESTEDCOMMENTS")) {
      const std::string_view rest = Word(d);
      nested_ = !(d.substr(0, 1) == "-" || Is(rest, "OFF"));
    }
    return next;
  }

  // The next word of d, blanks in front of it skipped; d goes on behind it.
  static std::string_view Word(std::string_view& d) {
    std::size_t k = 0;
    while (k < d.size() && (d[k] == ' ' || d[k] == '\t')) ++k;
    std::size_t e = k;
    while (e < d.size() && IsIdentChar(d[e])) ++e;
    const std::string_view word = d.substr(k, e - k);
    d.remove_prefix(e);
    return word;
  }

  static bool Is(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      const char c = word[k];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c) != upper[k])
        return false;
    }
    return true;
  }

  // Behind the close of a comment that nests, its inside from from: open is
  // '{' (closed by '}') or '(' ("(*" closed by "*)").  A comment that the
  // text's end leaves open is read as one that does not nest: the file's
  // comments nest in no mode it is compiled in.
  std::size_t Nested(std::size_t from, char open) {
    int depth = 1;
    for (std::size_t k = from; k < n_; ++k) {
      const char c = s_[k];
      if (open == '{') {
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return k + 1;
      } else if (c == '(' && k + 1 < n_ && s_[k + 1] == '*') {
        ++depth;
        ++k;
      } else if (c == '*' && k + 1 < n_ && s_[k + 1] == ')') {
        ++k;
        if (--depth == 0) return k + 1;
      }
    }
    return open == '{' ? Find(from, "}", 1) : Find(from, "*)", 2);
  }

  // Behind the first close at or after from; the text's end if none.
  std::size_t Find(std::size_t from, const char* close, std::size_t length) {
    if (from >= n_) return n_;
    const char* base = s_.data();
    const char* p = base + from;
    const char* end = base + n_;
    const char last = close[length - 1];
    while (p < end) {
      const void* hit = std::memchr(p, last, static_cast<std::size_t>(end - p));
      if (hit == nullptr) return n_;
      const char* h = static_cast<const char*>(hit);
      // "*)": the star must lie behind the opening "(*".
      if (length == 1 || (h - 1 >= base + from && h[-1] == close[0]))
        return static_cast<std::size_t>(h - base) + 1;
      p = h + 1;
    }
    return n_;
  }

  std::size_t Add(std::size_t begin, std::size_t end, TokenKind kind) {
    while (begin >= next_begin_) next_begin_ = LineBegin(++line_ + 1);
    Line* const lines = source_.lines.data();
    Line& l = lines[line_];
    const bool first = l.ws_end == begin && l.inside_of == Line::kNoLine;
    if (first)
      l.first_token = static_cast<std::uint32_t>(source_.tokens.size());
    // Written in place: a token built aside and copied in costs more.
    Token& t = source_.tokens.emplace_back();
    t.begin = static_cast<std::uint32_t>(begin);
    t.end = static_cast<std::uint32_t>(end);
    t.line = static_cast<std::uint32_t>(line_);
    t.kind = kind;
    t.first_on_line = first;
    if (kind == TokenKind::kDirective)
      t.conditional = ConditionalOf(s_.substr(begin, end - begin));
    // Lines that begin inside the token.
    if (next_begin_ < end) {
      const std::size_t line_count = source_.lines.size();
      for (std::size_t k = line_ + 1; k < line_count && lines[k].begin < end;
           ++k)
        lines[k].inside_of = static_cast<std::uint32_t>(line_);
    }
    return end;
  }

  // Where line k begins; behind every offset where there is none.
  std::size_t LineBegin(std::size_t k) const {
    return k < source_.lines.size() ? source_.lines[k].begin : ~std::size_t{0};
  }

  std::string_view s_;
  std::size_t n_;
  Source& source_;
  std::size_t line_ = 0;
  std::size_t next_begin_;  // where line_ + 1 begins
  // Comments nest in the modes fpc and objfpc, the compiler's defaults, not
  // in the others.
  bool nested_ = true;
};

}  // namespace

void Tokenize(std::string_view text, Source& source) {
  source.text = text;
  const void* z = std::memchr(text.data(), kCtrlZ, text.size());
  const std::size_t end =
      z == nullptr
          ? text.size()
          : static_cast<std::size_t>(static_cast<const char*>(z) - text.data());
  SplitLines(text, end, source.lines);
  source.tokens.clear();
  // Dense text (tables of numbers) has a token every two bytes or so.
  source.tokens.reserve(text.size() / 2 + 1);
  Scanner(text, end, source).Run();
}

Source Tokenize(std::string_view text) {
  Source source;
  Tokenize(text, source);
  return source;
}

}  // namespace structured
