#include "text/cp437.h"

namespace cp437 {

namespace {

// 0x00..0x1F: the graphics of the control codes; 0x00 is blank.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kDelete = 0x2302;

constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA,
    0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6,
    0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC,
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC,
    0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B,
    0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0,
};

}  // namespace

char32_t ToUnicode(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return kDelete;
  if (code >= 0x80) return kHigh[code - 0x80];
  return code;
}

void AppendUtf8(std::string& out, char32_t cp) {
  auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

std::string ToUtf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  for (const char c : cp437_text) {
    AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

int FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i) {
    if (kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

Utf8 ReadUtf8(std::string_view in, char32_t& cp, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(in[0]);
  std::size_t need = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    cp = lead & 0x07;
  } else {
    length = 1;  // not the start of a character
    return Utf8::kBroken;
  }
  for (length = 1; length < need; ++length) {
    if (length >= in.size()) return Utf8::kCut;
    const auto next = static_cast<std::uint8_t>(in[length]);
    if ((next & 0xC0) != 0x80) return Utf8::kBroken;  // broken off here
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are no text.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[need] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return Utf8::kBroken;
  }
  return Utf8::kWhole;
}

std::string FromHostName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    char32_t cp = 0;
    std::size_t length = 0;
    if (ReadUtf8(name, cp, length) != Utf8::kWhole) {
      out.push_back(name[0]);
      name.remove_prefix(1);
      continue;
    }
    const int code = FromUnicode(cp);
    out.push_back(code >= 0x20 ? static_cast<char>(code) : '?');
    name.remove_prefix(length);
  }
  return out;
}

char NameUpCase(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x81:
      return '\x9A';  // u-umlaut
    case 0x82:
      return '\x90';  // e-acute
    case 0x84:
      return '\x8E';  // a-umlaut
    case 0x86:
      return '\x8F';  // a-ring
    case 0x87:
      return '\x80';  // c-cedilla
    case 0x91:
      return '\x92';  // ae
    case 0x94:
      return '\x99';  // o-umlaut
    case 0xA4:
      return '\xA5';  // n-tilde
    default:
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
  }
}

std::string NameUpper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = NameUpCase(c);
  return upper;
}

}  // namespace cp437
