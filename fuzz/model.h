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
  for (TextLine& z : SplitLines(text)) out.push_back(std::move(z.text));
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
    case '[': return '\x8E';
    case '\\': return '\x99';
    case ']': return '\x9A';
    case '{': return '\x84';
    case '|': return '\x94';
    case '}': return '\x81';
    case '~': return '\xE1';
    default: return c;
  }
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
// (with the umlaut substitutes of strings converted when umlauts is set).
class NormalForm {
 public:
  NormalForm(bool umlauts, bool indentation)
      : umlauts_(umlauts), indent_(indentation) {}

  std::string operator()(std::string_view line) {
    const std::vector<Mask::ch> kind = mask_(line);
    std::string out;
    out.reserve(line.size());
    bool front = indent_;
    for (std::size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c == ' ' && (front || !kind[i].inside)) continue;
      front = false;
      if (kind[i].in_string && umlauts_) c = Umlaut(c);
      out.push_back(kind[i].inside ? c : UpperChar(c));
    }
    return out;
  }

 private:
  bool umlauts_;
  bool indent_;
  Mask mask_;
};

// A dictionary from a list of spellings, built the plain way: cut to 21
// characters, keyed by the upper-case form, sorted, the first spelling of
// each key kept.
inline void Fill(Dictionary& dictionary,
                 const std::vector<std::string>& words) {
  std::vector<std::pair<WordString, WordString>> entries;
  for (const std::string& w : words) {
    const WordString spelling(w);
    entries.emplace_back(WordString(UpperChar(spelling.view())), spelling);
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
