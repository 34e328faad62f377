/*
 * Splits Pascal text into lines and scans them one by one, lowering the reserved words of the
 * program text. The scanner carries a single state between lines, the comment left open, so lines
 * must be given in order from the start of the text. BeginsInComment runs the same scan and keeps
 * just the state found in front of each line. Split and trimmed lines are views into the caller's
 * text, which must outlive them.
 */
#include "bench/fidelity/pascal_scan.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace fidelity {
namespace {

// In byte order, for a binary search.
constexpr std::string_view kReservedWords[] = {
    "and",
    "array",
    "as",
    "asm",
    "begin",
    "case",
    "class",
    "const",
    "constructor",
    "destructor",
    "dispinterface",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "except",
    "exports",
    "file",
    "finalization",
    "finally",
    "for",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "on",
    "operator",
    "or",
    "out",
    "packed",
    "procedure",
    "program",
    "property",
    "raise",
    "record",
    "repeat",
    "resourcestring",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "while",
    "with",
    "xor",
};
// The binary search would miss words in an unsorted table, so a word put in the wrong place stops
// the build.
static_assert(std::is_sorted(std::begin(kReservedWords),
                             std::end(kReservedWords)));
// Sizes the buffer in IsReservedWord; a longer word added to the table needs a larger value here,
// or it is never found.
constexpr std::size_t kLongestReservedWord = 14;  // resourcestring

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c); }

std::size_t WordEnd(std::string_view line, std::size_t i) {
  while (i < line.size() && IsWordChar(line[i])) ++i;
  return i;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, lf));
    text.remove_prefix(lf + 1);
  }
  return lines;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

std::string_view WithoutIndentation(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // substr would throw if given npos, so a line of nothing but blanks and tabs is answered apart.
  return first == std::string_view::npos ? std::string_view()
                                         : line.substr(first);
}

bool IsReservedWord(std::string_view word) {
  // The length must be checked before the copy, as the array below holds just kLongestReservedWord
  // characters.
  if (word.empty() || word.size() > kLongestReservedWord) return false;
  std::array<char, kLongestReservedWord> lower{};
  std::transform(word.begin(), word.end(), lower.begin(), Lower);
  const std::string_view key(lower.data(), word.size());
  return std::binary_search(std::begin(kReservedWords),
                            std::end(kReservedWords), key);
}

std::string LineScanner::Normalize(std::string_view line) {
  // Leading blanks go even when the line begins inside a comment, so the indentation of comment
  // text does not count either.
  line = WithoutIndentation(line);
  std::string out;
  // Only letter case changes, so the result is as long as the trimmed line.
  out.reserve(line.size());
  std::size_t i = 0;
  // Copies up to and with the closing text, or the rest of the line.
  const auto copy_through = [&](std::string_view close) {
    const std::size_t at = line.find(close, i);
    const std::size_t end =
        at == std::string_view::npos ? line.size() : at + close.size();
    out.append(line.substr(i, end - i));
    i = end;
    return at != std::string_view::npos;
  };
  while (i < line.size()) {
    // An open comment is handled before anything else, so quotes and "//" inside it are copied as
    // plain text.
    if (open_ == OpenComment::kBrace) {
      if (copy_through("}")) open_ = OpenComment::kNone;
      continue;
    }
    if (open_ == OpenComment::kParenStar) {
      if (copy_through("*)")) open_ = OpenComment::kNone;
      continue;
    }
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (c == '{') {
      open_ = OpenComment::kBrace;
      out += c;
      ++i;
    } else if (c == '(' && next == '*') {
      open_ = OpenComment::kParenStar;
      out += "(*";
      // Both characters are stepped over before the close is looked for: "(*)" leaves just ")" and
      // stays open, while "(**)" leaves "*)" and closes.
      i += 2;
    } else if (c == '/' && next == '/') {
      // open_ is left alone, so a brace behind "//" opens nothing for the next line.
      out.append(line.substr(i));
      i = line.size();
    } else if (c == '\'') {
      out += c;
      ++i;
      // The result is not needed: a string without a closing quote takes the rest of the line and
      // leaves no state behind.
      copy_through("'");
    } else if (IsLetter(c)) {
      const std::size_t end = WordEnd(line, i);
      const std::string_view word = line.substr(i, end - i);
      if (IsReservedWord(word)) {
        std::transform(word.begin(), word.end(), std::back_inserter(out),
                       Lower);
      } else {
        out.append(word);
      }
      i = end;
    } else if (IsDigit(c) || c == '$' || c == '&' || c == '%' || c == '#') {
      // A number, or a word escaped by '&': never a reserved word.
      const std::size_t end = WordEnd(line, i + 1);
      // The word was measured from i + 1, so the first character is taken whatever it is: "$DO"
      // goes out whole, and a lone "$" still moves the scan on.
      out.append(line.substr(i, end - i));
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::vector<bool> BeginsInComment(const std::vector<std::string_view>& lines) {
  std::vector<bool> inside;
  inside.reserve(lines.size());
  LineScanner scan;
  for (std::string_view line : lines) {
    // The state is read before the line is scanned, so a line that opens a comment gives false and
    // the line that closes it true.
    inside.push_back(scan.open() != OpenComment::kNone);
    scan.Skip(line);
  }
  return inside;
}

}  // namespace fidelity
