#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace cp437 {
namespace {

TEST(Cp437, ShowsTheGlyphsOfThePc) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x0D, "\u266A"}, {0x1A, "\u2192"},
      {0x1F, "\u25BC"}, {'A', "A"},       {0x7F, "\u2302"}, {0x84, "\u00E4"},
      {0x8E, "\u00C4"}, {0x94, "\u00F6"}, {0x99, "\u00D6"}, {0x81, "\u00FC"},
      {0x9A, "\u00DC"}, {0xE1, "\u00DF"}, {0xB0, "\u2591"}, {0xC4, "\u2500"},
      {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE6, "\u00B5"}, {0xFE, "\u25A0"},
      {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8)
        << std::hex << int(c.code);
  }
}

TEST(Cp437, HostNamesInUtf8AreShownInTheirCodes) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"DEMO.PAS", "DEMO.PAS"},
      {"\xC3\x9C"
       "BER.PAS",
       "\x9A"
       "BER.PAS"},  // Ü in UTF-8
      {"gr\xC3\xB6\xC3\x9F"
       "e",
       "gr\x94\xE1"
       "e"},                             // öß
      {"\xE2\x82\xAC.PAS", "?.PAS"},     // € has no code
      {"\x8E.PAS", "\x8E.PAS"},          // a name in code page 437 already
      {"\xC3", "\xC3"},                  // a cut sequence stays as it is
      {"\xC0\x81", "\xC0\x81"},          // so does an overlong one
      {"\xED\xA0\x80", "\xED\xA0\x80"},  // and a surrogate
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromHostName(c.name), c.shown) << c.name;
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndTheUpperHalfRoundTrips) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(ToUnicode(static_cast<std::uint8_t>(code))).second)
        << code;
  }
  for (int code = 0x20; code < 256; ++code) {
    if (code == 0x7F) continue;  // typed as the key DEL, not as its glyph
    EXPECT_EQ(FromUnicode(ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
  for (const char32_t cp : {U'\u20AC', U'\u00F8', U'\u4E2D', U'\U0001F600'}) {
    EXPECT_EQ(FromUnicode(cp), -1) << std::hex << unsigned(cp);
  }
}

TEST(Cp437, Utf8OfEveryLength) {
  std::string out;
  for (const char32_t cp : {U'a', U'\u00E4', U'\u2554', U'\U0001F600'}) {
    AppendUtf8(out, cp);
  }
  EXPECT_EQ(out, "a\u00E4\u2554\U0001F600");
}

}  // namespace
}  // namespace cp437
