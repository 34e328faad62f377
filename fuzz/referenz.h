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

#include "dictionary/woerterbuch.h"
#include "format/pstring.h"

namespace referenz {

// A line of a DOS text and the offset of the byte behind its line end.
struct Textzeile {
  std::string text;
  std::size_t weiter;
};

// The lines of a DOS text: a line ends at CR, CR LF or a lone LF; a Ctrl-Z
// ends the text; the last line needs no line end, and a line end at the very
// end adds no empty line.
inline std::vector<Textzeile> Zerlege(std::string_view text) {
  const std::size_t ende = std::min(text.find('\x1A'), text.size());
  std::vector<Textzeile> zeilen;
  std::size_t i = 0;
  while (i < ende) {
    std::size_t j = i;
    while (j < ende && text[j] != '\r' && text[j] != '\n') ++j;
    std::string zeile(text.substr(i, j - i));
    if (j < ende && text[j] == '\r') {
      ++j;
      if (j < ende && text[j] == '\n') ++j;
    } else if (j < ende) {
      ++j;  // a lone LF
    }
    zeilen.push_back({std::move(zeile), j});
    i = j;
  }
  return zeilen;
}

inline std::vector<std::string> Zeilen(std::string_view text) {
  std::vector<std::string> out;
  for (Textzeile& z : Zerlege(text)) out.push_back(std::move(z.text));
  return out;
}

inline char Gross(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

inline std::string Gross(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Gross(c);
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
class Maske {
 public:
  struct Zeichen {
    bool innen;
    bool im_string;
  };

  std::vector<Zeichen> operator()(std::string_view zeile) {
    std::vector<Zeichen> out;
    out.reserve(zeile.size());
    for (std::size_t i = 0; i < zeile.size(); ++i) {
      const std::string_view zwei = zeile.substr(i, 2);
      std::size_t breite = 1;
      if (offen_ == kProgramm) {
        if (zwei[0] == '\'') offen_ = kString;
        if (zwei[0] == '{') offen_ = kKlammer;
        if (zwei == "(*") offen_ = kStern;
        if (zwei == "//") offen_ = kZeilenende;
        if (zwei == "(*" || zwei == "//") breite = 2;
      } else if ((offen_ == kString && zwei[0] == '\'') ||
                 (offen_ == kKlammer && zwei[0] == '}')) {
        offen_ = kProgramm;
      } else if (offen_ == kStern && zwei == "*)") {
        offen_ = kProgramm;
        breite = 2;
      }
      for (std::size_t k = 0; k < breite; ++k) {
        out.push_back({offen_ != kProgramm, offen_ == kString});
      }
      i += breite - 1;
    }
    if (offen_ == kZeilenende) offen_ = kProgramm;
    return out;
  }

 private:
  enum Offen { kProgramm, kString, kKlammer, kStern, kZeilenende };
  Offen offen_ = kProgramm;
};

// Gives each line in the form that no legitimate stage of the line pass
// changes: without the blanks of the program text and, when einzug is set,
// without the blanks at the start of the line (the indentation may take
// those of a line that starts inside a string or comment), with the letters of the program text
// upper-cased, strings and comments as they stand otherwise (with the
// umlaut substitutes of strings converted when umlaute is set).
class Normalform {
 public:
  Normalform(bool umlaute, bool einzug) : umlaute_(umlaute), einzug_(einzug) {}

  std::string operator()(std::string_view zeile) {
    const std::vector<Maske::Zeichen> art = maske_(zeile);
    std::string out;
    out.reserve(zeile.size());
    bool vorne = einzug_;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
      char c = zeile[i];
      if (c == ' ' && (vorne || !art[i].innen)) continue;
      vorne = false;
      if (art[i].im_string && umlaute_) c = Umlaut(c);
      out.push_back(art[i].innen ? c : Gross(c));
    }
    return out;
  }

 private:
  bool umlaute_;
  bool einzug_;
  Maske maske_;
};

// A dictionary from a list of spellings, built the plain way: cut to 21
// characters, keyed by the upper-case form, sorted, the first spelling of
// each key kept.
inline void Fuelle(Woerterbuch& wb, const std::vector<std::string>& woerter) {
  std::vector<std::pair<Procstring, Procstring>> eintraege;
  for (const std::string& w : woerter) {
    const Procstring neu(w);
    eintraege.emplace_back(Procstring(Gross(neu.view())), neu);
  }
  std::stable_sort(eintraege.begin(), eintraege.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  eintraege.erase(std::unique(eintraege.begin(), eintraege.end(),
                              [](const auto& a, const auto& b) {
                                return a.first == b.first;
                              }),
                  eintraege.end());
  if (eintraege.size() > wb.Maximum) eintraege.resize(wb.Maximum);
  for (std::size_t i = 0; i < eintraege.size(); ++i) {
    wb.Keys[i + 1] = eintraege[i].first;
    wb.Neu[i + 1] = eintraege[i].second;
  }
  wb.Maxi = static_cast<std::uint16_t>(eintraege.size());
}

// Words of a text separated by blanks.
inline std::vector<std::string> Woerter(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t j = std::min(text.find(' ', i), text.size());
    out.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

}  // namespace referenz
