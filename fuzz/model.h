// Reference views of the input that the fuzz targets check the product
// against.  They are written from the file format and the masking rules
// directly, without calling the product's own scanners, so that a fault in a
// scanner cannot hide itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"
#include "text/bounded_string.h"

namespace fuzz_model {

// A line of a DOS text and the offset of the byte behind its line end.
struct TextLine {
  std::string text;
  std::size_t more;
};

// The lines of a DOS text: a line ends at CR, CR LF or a lone LF; a Ctrl-Z
// ends the text; the last line needs no line end, and a line end at the very
// end adds no empty line.
inline std::vector<TextLine> SplitLines(std::string_view text) {
  const std::size_t end = std::min(text.find('\x1A'), text.size());
  std::vector<TextLine> lines;
  std::size_t i = 0;
  while (i < end) {
    std::size_t j = i;
    while (j < end && text[j] != '\r' && text[j] != '\n') ++j;
    std::string line(text.substr(i, j - i));
    if (j < end && text[j] == '\r') {
      ++j;
      if (j < end && text[j] == '\n') ++j;
    } else if (j < end) {
      ++j;  // a lone LF
    }
    lines.push_back({std::move(line), j});
    i = j;
  }
  return lines;
}

inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  for (TextLine& line : SplitLines(text)) out.push_back(std::move(line.text));
  return out;
}

inline char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

inline std::string UpperChar(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

// The CPC umlaut substitutes and their code page 437 characters.
inline char Umlaut(char c) {
  switch (c) {
    case '[':
      return '\x8E';
    case '\\':
      return '\x99';
    case ']':
      return '\x9A';
    case '{':
      return '\x84';
    case '|':
      return '\x94';
    case '}':
      return '\x81';
    case '~':
      return '\xE1';
    default:
      return c;
  }
}

// The same umlauts in UTF-8; other characters as they are.
inline std::string Utf8Umlaut(char c) {
  const char u = Umlaut(c);
  if (u == c) return std::string(1, c);
  const std::string_view cp437 = "\x8E\x99\x9A\x84\x94\x81\xE1";
  const char32_t code[] = {U'\u00C4', U'\u00D6', U'\u00DC', U'\u00E4',
                           U'\u00F6', U'\u00FC', U'\u00DF'};
  const char32_t cp = code[cp437.find(u)];
  return {static_cast<char>(0xC0 | (cp >> 6)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

// Whether text is well-formed UTF-8 (RFC 3629), each character decoded and
// then held to its shortest form, outside the surrogates and at most
// U+10FFFF; multi tells whether a character of two bytes or more was there.
inline bool WellFormedUtf8(std::string_view s, bool& multi) {
  multi = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int length = 1;
    char32_t cp = lead;
    if (lead >= 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      return false;
    }
    if (lead >= 0xF8 || i + length > s.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[length] || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    multi = multi || length > 1;
    i += length;
  }
  return true;
}

// Whether a file is taken for UTF-8, so that its umlauts are written in it:
// well-formed, with a character of several bytes, or with a first line that
// ends in a lone LF (the first line end, or the Ctrl-Z that ends the text).
inline bool TakenForUtf8(std::string_view text) {
  bool multi = false;
  if (!WellFormedUtf8(text, multi)) return false;
  const std::size_t end = text.find_first_of("\r\n\x1A");
  return multi || (end != std::string_view::npos && text[end] == '\n');
}

// Follows strings and comments across lines, as the masking stage does, and
// tells for each character of a line whether it stands inside a string
// literal or a comment and whether inside a string.  A quote opens a string
// and closes it; '{' opens a brace comment that '}' closes; "(*" opens one
// that "*)" closes; "//" opens one that ends with the line.  Opening
// delimiters are inside, closing ones outside; inside one kind of text the
// delimiters of the others are text.
class Mask {
 public:
  struct ch {
    bool inside;
    bool in_string;
  };

  std::vector<ch> operator()(std::string_view line) {
    std::vector<ch> out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
      const std::string_view two = line.substr(i, 2);
      std::size_t width = 1;
      if (open_ == kProgram) {
        if (two[0] == '\'') open_ = kString;
        if (two[0] == '{') open_ = kBrace;
        if (two == "(*") open_ = kParenStar;
        if (two == "//") open_ = kLineComment;
        if (two == "(*" || two == "//") width = 2;
      } else if ((open_ == kString && two[0] == '\'') ||
                 (open_ == kBrace && two[0] == '}')) {
        open_ = kProgram;
      } else if (open_ == kParenStar && two == "*)") {
        open_ = kProgram;
        width = 2;
      }
      for (std::size_t k = 0; k < width; ++k) {
        out.push_back({open_ != kProgram, open_ == kString});
      }
      i += width - 1;
    }
    if (open_ == kLineComment) open_ = kProgram;
    return out;
  }

 private:
  enum Open { kProgram, kString, kBrace, kParenStar, kLineComment };
  Open open_ = kProgram;
};

// Gives each line in the form that no legitimate stage of the line pass
// changes: without the blanks of the program text and, when indentation is set,
// without the blanks at the start of the line (the indentation may take
// those of a line that starts inside a string or comment), with the letters of
// the program text upper-cased, strings and comments as they stand otherwise
// (with the umlaut substitutes of strings converted to the umlauts asked
// for).
class NormalForm {
 public:
  enum Umlauts { kNone, kCodePage437, kUtf8 };
  NormalForm(Umlauts umlauts, bool indentation)
      : umlauts_(umlauts), indent_(indentation) {}

  std::string operator()(std::string_view line) {
    const std::vector<Mask::ch> kind = mask_(line);
    std::string out;
    out.reserve(line.size());
    bool front = indent_;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ' ' && (front || !kind[i].inside)) continue;
      front = false;
      if (kind[i].in_string && umlauts_ == kCodePage437) {
        out.push_back(Umlaut(c));
      } else if (kind[i].in_string && umlauts_ == kUtf8) {
        out += Utf8Umlaut(c);
      } else {
        out.push_back(kind[i].inside ? c : UpperChar(c));
      }
    }
    return out;
  }

 private:
  Umlauts umlauts_;
  bool indent_;
  Mask mask_;
};

// A dictionary from a list of spellings, built the plain way: cut to 21
// characters, keyed by the upper-case form, sorted, the first spelling of
// each key kept.
inline void Fill(dictionary::Dictionary& dictionary,
                 const std::vector<std::string>& words) {
  std::vector<std::pair<text::WordString, text::WordString>> entries;
  for (const std::string& w : words) {
    const text::WordString spelling(w);
    entries.emplace_back(text::WordString(UpperChar(spelling.view())),
                         spelling);
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const auto& a, const auto& b) {
                              return a.first == b.first;
                            }),
                entries.end());
  if (entries.size() > dictionary.capacity) entries.resize(dictionary.capacity);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    dictionary.keys[i + 1] = entries[i].first;
    dictionary.spellings[i + 1] = entries[i].second;
  }
  dictionary.count = static_cast<std::uint16_t>(entries.size());
}

// Words of a text separated by blanks.
inline std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t j = std::min(text.find(' ', i), text.size());
    out.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

}  // namespace fuzz_model
