// Masking of string literals and brace comments.
#include "engine/engine.h"

#include "engine/referenz.h"

namespace referenz {

namespace {

bool IstHoch(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

void Parse(Zeilenzustand& z) {
  // The masked line is built into a second string: inserting the markers in
  // place would cost time quadratic in the length of the line.
  std::string maskiert;
  maskiert.reserve(z.Zeile.size() + z.Zeile.size() / 4 + 2);
  for (char c : z.Zeile) {
    // The state follows the character as it stands in the file, so the
    // opening quote or brace is inside and the closing one outside.
    if (c == '\'') {
      if (!z.Comment) z.Strings = !z.Strings;
    } else if (c == '{') {
      if (!z.Strings) z.Comment = true;
    } else if (c == '}') {
      if (!z.Strings) z.Comment = false;
    }
    if (z.Strings && z.Einst.Deutschflag) c = Deutsch(c);

    if ((z.Strings || z.Comment) && !IstHoch(c)) {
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
