// Bytes of 0x80 and above and NUL bytes in the program text (UTF-8 in an
// identifier, say) stand behind markers from the masking to the unmasking.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace engine {

namespace {

using namespace std::string_literals;
using engine_testing::DictionaryOf;
using engine_testing::Transform;
using engine_testing::WithoutNesting;

bool IsHighOrNul(char c) {
  return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
}

std::string OnlyHigh(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (IsHighOrNul(c)) r.push_back(c);
  }
  return r;
}

// '#' is no blank, letter, digit, word character, '$', '.', sign or Alpha.
std::string AsHash(std::string s) {
  for (char& c : s) {
    if (IsHighOrNul(c)) c = '#';
  }
  return s;
}

TEST(Markers, Utf8AndNulInProgramTextComeOutUnchanged) {
  Settings settings = WithoutNesting(CaseMode::kUpper);
  settings.compact = true;
  const dictionary::Dictionary dictionary = DictionaryOf({"Begin"});
  const std::string line =
      "begin x := Gr\xC3\xB6\xC3\x9F"
      "e \0 \xC3\xA4ndern; "
      "// Gr\xC3\xB6\xC3\x9F"
      "e"s;
  EXPECT_EQ(Transform(settings, dictionary, line),
            "Begin X:=GR\xC3\xB6\xC3\x9F"
            "E\0\xC3\xA4NDERN;"
            "// Gr\xC3\xB6\xC3\x9F"
            "e"s);
}

// A marked byte behaves in every stage like any character that is nothing to
// any stage: the lines agree once the marked bytes are replaced by '#'.
TEST(Markers, MarkedBytesActLikeANeutralCharacterInEveryStage) {
  const dictionary::Dictionary dictionary = DictionaryOf({"Abc", "E1", "Zz_9"});
  const std::string ch = "  abcABez19._$+-;(\x84\xC3\xB6\0"s;
  std::mt19937 rng(1234);
  for (const char mode : {'U', 'K', 'G', 'N'}) {
    for (const bool optimize : {false, true}) {
      Settings settings = WithoutNesting(*CaseModeOfKey(mode));
      settings.compact = optimize;
      for (int n = 0; n < 400; ++n) {
        std::string s(1 + rng() % 30, ' ');
        for (char& c : s) c = ch[rng() % ch.size()];
        const std::string out = Transform(settings, dictionary, s);
        ASSERT_EQ(OnlyHigh(out), OnlyHigh(s)) << mode << " '" << s << "'";
        ASSERT_EQ(AsHash(out), Transform(settings, dictionary, AsHash(s)))
            << mode << optimize << " '" << s << "'";
      }
    }
  }
}

}  // namespace

}  // namespace engine
