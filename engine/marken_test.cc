// Bytes of 0x80 and above and NUL bytes in the program text (UTF-8 in an
// identifier, say) stand behind markers from the masking to the unmasking.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace {

using namespace std::string_literals;
using engine_test::Ohne_Schachtelung;
using engine_test::Transformiere;
using engine_test::Woerterbuch_Aus;

bool IstHochOderNul(char c) {
  return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
}

std::string Nur_Hohe(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (IstHochOderNul(c)) r.push_back(c);
  }
  return r;
}

// '#' is no blank, letter, digit, word character, '$', '.', sign or Alpha.
std::string Als_Raute(std::string s) {
  for (char& c : s) {
    if (IstHochOderNul(c)) c = '#';
  }
  return s;
}

TEST(Marken, Utf8AndNulInProgramTextComeOutUnchanged) {
  Einstellungen einst = Ohne_Schachtelung('G');
  einst.Optimize = true;
  const Woerterbuch wb = Woerterbuch_Aus({"Begin"});
  const std::string zeile =
      "begin x := Gr\xC3\xB6\xC3\x9F" "e \0 \xC3\xA4ndern; "
      "// Gr\xC3\xB6\xC3\x9F" "e"s;
  EXPECT_EQ(Transformiere(einst, wb, zeile),
            "Begin X:=GR\xC3\xB6\xC3\x9F" "E\0\xC3\xA4NDERN;"
            "// Gr\xC3\xB6\xC3\x9F" "e"s);
}

// A marked byte behaves in every stage like any character that is nothing to
// any stage: the lines agree once the marked bytes are replaced by '#'.
TEST(Marken, MarkedBytesActLikeANeutralCharacterInEveryStage) {
  const Woerterbuch wb = Woerterbuch_Aus({"Abc", "E1", "Zz_9"});
  const std::string zeichen = "  abcABez19._$+-;(\x84\xC3\xB6\0"s;
  std::mt19937 zufall(1234);
  for (const char modus : {'U', 'K', 'G', 'N'}) {
    for (const bool optimize : {false, true}) {
      Einstellungen einst = Ohne_Schachtelung(modus);
      einst.Optimize = optimize;
      for (int n = 0; n < 400; ++n) {
        std::string s(1 + zufall() % 30, ' ');
        for (char& c : s) c = zeichen[zufall() % zeichen.size()];
        const std::string aus = Transformiere(einst, wb, s);
        ASSERT_EQ(Nur_Hohe(aus), Nur_Hohe(s)) << modus << " '" << s << "'";
        ASSERT_EQ(Als_Raute(aus), Transformiere(einst, wb, Als_Raute(s)))
            << modus << optimize << " '" << s << "'";
      }
    }
  }
}

}  // namespace
