// The tokens and lines of a Pascal source, read once.  Only the program text
// up to the first Ctrl-Z is read; the lines behind it belong to no token.
// Every byte of the text lies in at most one token; blanks, tabs, line ends
// and bytes that start nothing (control characters, non-ASCII bytes outside
// strings and comments) lie in none or in a symbol token of one byte.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "structured/keywords.h"

namespace structured {

enum class TokenKind : std::uint8_t {
  kWord,       // identifier or keyword; &-escaped identifiers included
  kNumber,     // decimal, real, $hex, %binary, &octal
  kString,     // 'quoted' parts and #13 / #$0D characters, each one token
  kComment,    // { }, (* *), //
  kDirective,  // {$ } and (*$ *)
  kSymbol,     // an operator or punctuation, one or two characters
};

// The compiler directives that open, divide and close conditional branches.
enum class Conditional : std::uint8_t { kNone, kIf, kElse, kElseIf, kEnd };

// Sixteen bytes: the kind and flags share one.
struct Token {
  std::uint32_t begin = 0;  // offset in the text
  std::uint32_t end = 0;
  std::uint32_t line = 0;  // the line of begin
  TokenKind kind : 3 = TokenKind::kSymbol;
  bool escaped : 1 = false;  // a word written with a leading '&'
  bool first_on_line : 1 = false;
  Conditional conditional : 3 = Conditional::kNone;  // directives only
  Kw kw = Kw::kNone;    // words only: the keyword it may be
  char c0 = 0, c1 = 0;  // symbols: the characters (c1 0 for one)
};
static_assert(sizeof(Token) == 16);

struct Line {
  std::uint32_t begin = 0;   // first byte
  std::uint32_t ws_end = 0;  // behind the leading blanks and tabs
  std::uint32_t end = 0;     // the line end (or the text's end)
  // The line begins inside the multi-line token that opened on this line,
  // else kNoLine.
  std::uint32_t inside_of = kNoLine;
  std::uint32_t first_token =
      kNoToken;  // the token at ws_end, if one begins there
  // No program text: the line begins at or behind the Ctrl-Z that ends the
  // text, or only blanks and tabs stand in front of it.
  bool past_end = false;

  static constexpr std::uint32_t kNoLine = ~std::uint32_t{0};
  static constexpr std::uint32_t kNoToken = ~std::uint32_t{0};
  bool blank() const { return ws_end == end; }
};

struct Source {
  std::string_view text;
  std::vector<Token> tokens;
  std::vector<Line> lines;

  std::string_view TextOf(const Token& t) const {
    return text.substr(t.begin, t.end - t.begin);
  }
};

// Reads text, which must be shorter than 4 GiB.
Source Tokenize(std::string_view text);

// The same into source, whose vectors keep the room an earlier reading gave
// them: a thread that reads one text after another then seldom allocates,
// nor touches fresh memory.
void Tokenize(std::string_view text, Source& source);

}  // namespace structured
