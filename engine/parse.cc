// Masking of string literals and brace comments.
//
// Most characters change nothing but themselves: outside strings and
// comments they are copied, inside they get bit 7.  Runs of such characters
// are copied in a tight loop; quotes, braces, markers, high bytes and (inside
// strings with the conversion on) the umlaut substitutes go one at a time.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/acht_bytes.h"
#include "engine/engine.h"

namespace {

bool IstHoch(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Characters below 0x80 that neither open nor close anything and need no
// marker.
struct Schlichttafel {
  std::array<bool, 256> schlicht{};
  constexpr Schlichttafel() {
    for (int c = 1; c < 0x80; ++c) {
      schlicht[c] = c != '\'' && c != '{' && c != '}';
    }
  }
};
constexpr Schlichttafel kSchlicht;

// Eight characters that are all schlicht.
inline bool Schlicht_Acht(std::uint64_t x) {
  return (x & acht::Jedes(0x80)) == 0 && acht::Ohne_Null(x) && !acht::Hat(x, '\'') &&
         !acht::Hat(x, '{') && !acht::Hat(x, '}');
}

// One character with the full rules; returns the new end of the output.
char* Ein_Zeichen(char c, bool& strings, bool& comment, bool deutsch, char* o) {
  // The state follows the character as it stands in the file, so the
  // opening quote or brace is inside and the closing one outside.
  if (c == '\'') {
    if (!comment) strings = !strings;
  } else if (c == '{') {
    if (!strings) comment = true;
  } else if (c == '}') {
    if (!strings) comment = false;
  }
  if (strings && deutsch) c = Deutsch(c);
  if ((strings || comment) && !IstHoch(c)) {
    *o++ = static_cast<char>(c | 0x80);
  } else if (IstHoch(c) || c == Nullz) {
    // Protected text of 0x80 and above, and such bytes or NUL bytes in the
    // program text, stand behind a marker so that unmasking keeps them.
    *o++ = Nullz;
    *o++ = c;
  } else {
    *o++ = c;
  }
  return o;
}

}  // namespace

// The 7-bit German substitutes of the Amstrad CPC character set turned into
// their code page 437 umlauts.
char Deutsch(char c) {
  switch (c) {
    case '[': return '\x8E';   // Ä
    case '\\': return '\x99';  // Ö
    case ']': return '\x9A';   // Ü
    case '{': return '\x84';   // ä
    case '|': return '\x94';   // ö
    case '}': return '\x81';   // ü
    case '~': return '\xE1';   // ß
    default: return c;
  }
}

std::size_t Parse_In_Puffer(Zeilenzustand& z) {
  const std::size_t n = z.Zeile.size();
  // Every character may need a marker; the work buffer only grows.
  if (z.Puffer.size() < 2 * n) z.Puffer.resize(2 * n);
  const auto* s = reinterpret_cast<const unsigned char*>(z.Zeile.data());
  char* const anfang = z.Puffer.data();
  char* o = anfang;
  bool strings = z.Strings;
  bool comment = z.Comment;
  const bool deutsch = z.Einst.Deutschflag;
  std::size_t i = 0;
  while (i < n) {
    if (!strings && !comment) {
      while (i + 8 <= n && Schlicht_Acht(acht::Lade(s + i))) {
        acht::Speichere(o, acht::Lade(s + i));
        o += 8;
        i += 8;
      }
      while (i < n && kSchlicht.schlicht[s[i]]) *o++ = static_cast<char>(s[i++]);
    } else if (!strings || !deutsch) {
      while (i + 8 <= n && Schlicht_Acht(acht::Lade(s + i))) {
        acht::Speichere(o, acht::Lade(s + i) | acht::Jedes(0x80));
        o += 8;
        i += 8;
      }
      while (i < n && kSchlicht.schlicht[s[i]]) {
        *o++ = static_cast<char>(s[i++] | 0x80);
      }
    }
    if (i == n) break;
    o = Ein_Zeichen(static_cast<char>(s[i++]), strings, comment, deutsch, o);
  }
  z.Strings = strings;
  z.Comment = comment;
  return static_cast<std::size_t>(o - anfang);
}

void Parse(Zeilenzustand& z) {
  const std::size_t laenge = Parse_In_Puffer(z);
  z.Zeile.assign(z.Puffer.data(), laenge);
}
