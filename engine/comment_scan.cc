// The masking scan.  Most characters change nothing but themselves: in
// program text they are copied, inside a string or comment they get bit 7.
// Runs of such characters go eight at a time; each kind of text stops only at
// the characters that may end it (and at markers and high bytes), which then
// go one at a time.  The unmasking goes eight characters at a time too.
#include "engine/comment_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/eight_bytes.h"

namespace engine {

namespace {

constexpr unsigned char kMask = 0x80;

bool IsHigh(unsigned char c) { return c >= 0x80; }

// Characters below 0x80, NUL excepted, that are none of the stops.
template <char... kStops>
constexpr std::array<bool, 256> kPasses = [] {
  std::array<bool, 256> passes{};
  for (int c = 1; c < 0x80; ++c) passes[c] = ((c != kStops) && ...);
  return passes;
}();

// Eight characters of which every one passes.
template <char... kStops>
bool EightPass(std::uint64_t x) {
  return (x & eight_bytes::Every(0x80)) == 0 && eight_bytes::NoZero(x) &&
         (!eight_bytes::Has(x, static_cast<std::uint8_t>(kStops)) && ...);
}

struct Cursor {
  const unsigned char* in;
  std::size_t n;
  std::size_t i;
  char* out;
};

// Copies the characters that pass, with mask added to each, up to the first
// that does not.
template <char... kStops>
void Pass(Cursor& c, unsigned char mask) {
  const std::uint64_t mask8 = eight_bytes::Every(mask);
  while (c.i + 8 <= c.n) {
    const std::uint64_t x = eight_bytes::Load(c.in + c.i);
    if (!EightPass<kStops...>(x)) break;
    eight_bytes::Store(c.out, x | mask8);
    c.out += 8;
    c.i += 8;
  }
  while (c.i < c.n && kPasses<kStops...>[c.in[c.i]]) {
    *c.out++ = static_cast<char>(c.in[c.i++] | mask);
  }
}

void PutInside(Cursor& c, unsigned char ch) {
  if (IsHigh(ch)) *c.out++ = kMarker;
  *c.out++ = static_cast<char>(IsHigh(ch) ? ch : ch | kMask);
}

void PutOutside(Cursor& c, unsigned char ch) {
  if (IsHigh(ch) || ch == kMarker) *c.out++ = kMarker;
  *c.out++ = static_cast<char>(ch);
}

bool NextIs(const Cursor& c, char ch) {
  return c.i + 1 < c.n && c.in[c.i + 1] == static_cast<unsigned char>(ch);
}

void LineComment(Cursor& c) {
  while (c.i < c.n) {
    Pass<>(c, kMask);
    if (c.i < c.n) PutInside(c, c.in[c.i++]);
  }
}

void ProgramText(Cursor& c, OpenText& open) {
  Pass<'\'', '{', '(', '/'>(c, 0);
  if (c.i == c.n) return;
  const unsigned char ch = c.in[c.i];
  if (ch == '\'' || ch == '{') {
    open = ch == '\'' ? OpenText::kString : OpenText::kBraceComment;
    PutInside(c, ch);
    ++c.i;
  } else if (ch == '(' && NextIs(c, '*')) {
    open = OpenText::kParenStarComment;
    PutInside(c, '(');
    PutInside(c, '*');
    c.i += 2;
  } else if (ch == '/' && NextIs(c, '/')) {
    LineComment(c);
  } else {
    PutOutside(c, ch);
    ++c.i;
  }
}

// A string without the conversion, or a brace comment: kClose ends it.
template <char kClose>
void Closable(Cursor& c, OpenText& open) {
  Pass<kClose>(c, kMask);
  if (c.i == c.n) return;
  const unsigned char ch = c.in[c.i++];
  if (ch == static_cast<unsigned char>(kClose)) {
    open = OpenText::kNone;
    PutOutside(c, ch);
  } else {
    PutInside(c, ch);
  }
}

template <UmlautForm kForm>
void ConvertedString(Cursor& c, OpenText& open) {
  const unsigned char ch = c.in[c.i++];
  if (ch == '\'') {
    open = OpenText::kNone;
    PutOutside(c, ch);
  } else if constexpr (kForm == UmlautForm::kUtf8) {
    const std::string_view umlaut = Utf8Umlaut(static_cast<char>(ch));
    if (umlaut.empty()) {
      PutInside(c, ch);
    } else {
      for (const char byte : umlaut)
        PutInside(c, static_cast<unsigned char>(byte));
    }
  } else {
    PutInside(c,
              static_cast<unsigned char>(ConvertUmlaut(static_cast<char>(ch))));
  }
}

void ParenStarComment(Cursor& c, OpenText& open) {
  Pass<'*'>(c, kMask);
  if (c.i == c.n) return;
  const unsigned char ch = c.in[c.i];
  if (ch == '*' && NextIs(c, ')')) {
    open = OpenText::kNone;
    *c.out++ = '*';
    *c.out++ = ')';
    c.i += 2;
  } else {
    PutInside(c, ch);
    ++c.i;
  }
}

}  // namespace

char ConvertUmlaut(char c) {
  switch (c) {
    case '[':
      return '\x8E';  // Ä
    case '\\':
      return '\x99';  // Ö
    case ']':
      return '\x9A';  // Ü
    case '{':
      return '\x84';  // ä
    case '|':
      return '\x94';  // ö
    case '}':
      return '\x81';  // ü
    case '~':
      return '\xE1';  // ß
    default:
      return c;
  }
}

std::string_view Utf8Umlaut(char c) {
  switch (c) {
    case '[':
      return "\xC3\x84";  // Ä
    case '\\':
      return "\xC3\x96";  // Ö
    case ']':
      return "\xC3\x9C";  // Ü
    case '{':
      return "\xC3\xA4";  // ä
    case '|':
      return "\xC3\xB6";  // ö
    case '}':
      return "\xC3\xBC";  // ü
    case '~':
      return "\xC3\x9F";  // ß
    default:
      return {};
  }
}

std::size_t MaskedLengthBound(const char* in, std::size_t n,
                              UmlautForm umlauts) {
  // A substitute that becomes an umlaut: one byte behind a marker, or two.
  const std::size_t umlaut_extra = umlauts == UmlautForm::kUtf8 ? 3 : 1;
  std::size_t bound = n;
  for (std::size_t i = 0; i < n; ++i) {
    const char ch = in[i];
    if (umlauts != UmlautForm::kNone && ConvertUmlaut(ch) != ch) {
      bound += umlaut_extra;
    } else {
      // Characters of 0x80 and above and NUL bytes get a marker.
      bound += IsHigh(static_cast<unsigned char>(ch)) || ch == kMarker;
    }
  }
  return bound;
}

std::size_t MaskText(const char* in, std::size_t n, OpenText& open,
                     UmlautForm umlauts, char* out) {
  Cursor c{reinterpret_cast<const unsigned char*>(in), n, 0, out};
  while (c.i < c.n) {
    switch (open) {
      case OpenText::kNone:
        ProgramText(c, open);
        break;
      case OpenText::kString:
        switch (umlauts) {
          case UmlautForm::kNone:
            Closable<'\''>(c, open);
            break;
          case UmlautForm::kCodePage437:
            ConvertedString<UmlautForm::kCodePage437>(c, open);
            break;
          case UmlautForm::kUtf8:
            ConvertedString<UmlautForm::kUtf8>(c, open);
            break;
        }
        break;
      case OpenText::kBraceComment:
        Closable<'}'>(c, open);
        break;
      case OpenText::kParenStarComment:
        ParenStarComment(c, open);
        break;
    }
  }
  return static_cast<std::size_t>(c.out - out);
}

// Each kMarker goes and the character behind it stays as it is; every other
// character loses bit 7, eight at a time where none of them is a marker.
void Unmask(std::string& line) {
  char* const s = line.data();
  const std::size_t end = line.size();
  std::size_t out = 0;
  for (std::size_t i = 0; i < end; ++i) {
    while (i + 8 <= end && eight_bytes::NoZero(eight_bytes::Load(s + i))) {
      eight_bytes::Store(s + out,
                         eight_bytes::Load(s + i) & eight_bytes::Every(0x7F));
      out += 8;
      i += 8;
    }
    if (i == end) break;
    const char c = s[i];
    if (c == kMarker) {
      if (++i < end) s[out++] = s[i];
    } else {
      s[out++] = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
    }
  }
  line.resize(out);
}

}  // namespace engine
