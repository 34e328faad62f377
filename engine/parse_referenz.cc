// Masking of string literals and comments, one character at a time.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/referenz.h"

namespace referenz {

namespace {

bool IstHoch(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where a character stands for the masking.
struct Art {
  bool innen;      // inside a string or comment: masked
  bool im_string;  // inside a string: converted
};

// Follows the state over the line and tells each character's place: an
// opening delimiter is inside, a closing one outside.
std::vector<Art> Arten(const std::string& zeile, OpenText& offen) {
  std::vector<Art> arten;
  bool zeilenkommentar = false;
  const std::size_t n = zeile.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = zeile[i];
    const char danach = i + 1 < n ? zeile[i + 1] : ' ';
    bool paar = false;  // the character and the next one open or close
    if (zeilenkommentar) {
    } else if (offen == OpenText::kNone) {
      if (c == '\'') offen = OpenText::kString;
      if (c == '{') offen = OpenText::kBraceComment;
      if (c == '(' && danach == '*') {
        offen = OpenText::kParenStarComment;
        paar = true;
      }
      if (c == '/' && danach == '/') zeilenkommentar = true;
    } else if (offen == OpenText::kString && c == '\'') {
      offen = OpenText::kNone;
    } else if (offen == OpenText::kBraceComment && c == '}') {
      offen = OpenText::kNone;
    } else if (offen == OpenText::kParenStarComment && c == '*' &&
               danach == ')') {
      offen = OpenText::kNone;
      paar = true;
    }
    const Art art{zeilenkommentar || offen != OpenText::kNone,
                  !zeilenkommentar && offen == OpenText::kString};
    arten.push_back(art);
    if (paar) {
      arten.push_back(art);
      ++i;
    }
  }
  return arten;
}

}  // namespace

void Parse(Zeilenzustand& z) {
  const std::vector<Art> arten = Arten(z.Zeile, z.open_text);
  // The masked line is built into a second string: inserting the markers in
  // place would cost time quadratic in the length of the line.
  std::string maskiert;
  maskiert.reserve(z.Zeile.size() + z.Zeile.size() / 4 + 2);
  for (std::size_t i = 0; i < z.Zeile.size(); ++i) {
    char c = z.Zeile[i];
    if (arten[i].im_string && z.Einst.Deutschflag) c = Deutsch(c);
    if (arten[i].innen && !IstHoch(c)) {
      maskiert.push_back(static_cast<char>(c | 0x80));
    } else if (IstHoch(c) || c == Nullz) {
      // Protected text of 0x80 and above, and such bytes or NUL bytes in the
      // program text, stand behind a marker so that unmasking keeps them.
      maskiert.push_back(Nullz);
      maskiert.push_back(c);
    } else {
      maskiert.push_back(c);
    }
  }
  z.Zeile.swap(maskiert);
}

}  // namespace referenz
