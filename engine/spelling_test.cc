#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "text/strings.h"

namespace engine {

namespace {

using engine_testing::DictionaryOf;
using engine_testing::Transform;
using engine_testing::WithoutNesting;

TEST(Spelling, DictionarySpellingWinsOverEveryCaseMode) {
  const dictionary::Dictionary dictionary =
      DictionaryOf({"Begin", "WriteLn", "eNd"});
  for (const char mode : {'U', 'K', 'G', 'N'}) {
    EXPECT_EQ(Transform(WithoutNesting(*CaseModeOfKey(mode)), dictionary,
                        "begin BEGIN bEgIn writeln(x); END"),
              std::string("Begin Begin Begin WriteLn(") +
                  (mode == 'G' || mode == 'N' ? "X" : "x") + "); eNd")
        << "mode " << mode;
  }
}

TEST(Spelling, NeverTouchesStringsOrComments) {
  const dictionary::Dictionary dictionary = DictionaryOf({"Begin"});
  EXPECT_EQ(
      Transform(WithoutNesting(CaseMode::kUnchanged), dictionary,
                std::vector<std::string>{"x := 'begin'; { begin } begin",
                                         "{ begin", "begin } begin 'begin"}),
      (std::vector<std::string>{"x := 'begin'; { begin } Begin", "{ begin",
                                "begin } Begin 'begin"}));
}

TEST(Spelling, FindsWordsAsRunsFromALetterThroughWordChars) {
  const dictionary::Dictionary dictionary = DictionaryOf(
      {"Write", "Ff", "Abc", "Foo", "Def", "Abcdefghijklmnopqrstu"});
  struct Case {
    const char* line;
    const char* result;
  };
  const Case cases[] = {
      {"write write_text writeln write2", "Write write_text writeln write2"},
      {"x := $ff; y := 9abc; _foo", "x := $Ff; y := 9Abc; _Foo"},
      {"abc\x84"
       "def abc.def abc;def",
       "Abc\x84"
       "Def Abc.Def Abc;Def"},
      // 21 characters are looked up, 22 are not.
      {"abcdefghijklmnopqrstu abcdefghijklmnopqrstuv",
       "Abcdefghijklmnopqrstu abcdefghijklmnopqrstuv"},
      {"abc", "Abc"},
      {"(abc)", "(Abc)"},
  };
  for (const Case& f : cases) {
    EXPECT_EQ(Transform(WithoutNesting(CaseMode::kUnchanged), dictionary,
                        std::string(f.line)),
              f.result)
        << f.line;
  }
}

TEST(Spelling, EmptyDictionaryLeavesTheLine) {
  const dictionary::Dictionary dictionary(800);
  EXPECT_EQ(Transform(WithoutNesting(CaseMode::kUnchanged), dictionary,
                      std::string("bEgIn x")),
            "bEgIn x");
}

TEST(Spelling, BothEndsOfTheDictionary) {
  const dictionary::Dictionary dictionary =
      DictionaryOf({"Bb", "Dd", "Ff", "Hh", "Jj"});
  EXPECT_EQ(Transform(WithoutNesting(CaseMode::kUnchanged), dictionary,
                      std::string("aa bb cc dd hh jj kk _ z")),
            "aa Bb cc Dd Hh Jj kk _ z");
}

// A dictionary out of key order (no load leaves one) is searched as it
// stands: what the binary search finds is spelled.
TEST(Spelling, DictionaryOutOfOrderSpellsWhatTheSearchFinds) {
  dictionary::Dictionary dictionary(8);
  for (const char* spelling : {"Ccc", "Aaa", "Eee"}) {
    ++dictionary.count;
    dictionary.spellings[dictionary.count] = spelling;
    dictionary.keys[dictionary.count] = text::Upper(spelling);
  }
  // The middle key is where the search looks first.
  EXPECT_EQ(dictionary::FindKey(dictionary, "AAA"), 2u);
  EXPECT_EQ(Transform(WithoutNesting(CaseMode::kUnchanged), dictionary,
                      std::string("aaa x")),
            "Aaa x");
}

// The search on dictionaries of every size up to 40: every key is found at
// its index, and words before, between and after the keys are not.
TEST(FindKey, FindsEveryKeyAndNothingElse) {
  for (std::size_t n = 0; n <= 40; ++n) {
    dictionary::Dictionary dictionary(64);
    for (std::size_t i = 1; i <= n; ++i) {
      dictionary.keys[i] = std::string("K") + static_cast<char>('A' + i);
      dictionary.spellings[i] = dictionary.keys[i];
    }
    dictionary.count = static_cast<std::uint16_t>(n);
    for (std::size_t i = 1; i <= n; ++i) {
      EXPECT_EQ(dictionary::FindKey(dictionary, dictionary.keys[i].view()), i)
          << n;
      // Sorts right behind key i and before key i + 1.
      EXPECT_EQ(dictionary::FindKey(dictionary, dictionary.keys[i].str() + "0"),
                0u)
          << n;
    }
    EXPECT_EQ(dictionary::FindKey(dictionary, "K"), 0u) << n;
    EXPECT_EQ(dictionary::FindKey(dictionary, "KA"), 0u) << n;
    EXPECT_EQ(dictionary::FindKey(dictionary, "L"), 0u) << n;
    EXPECT_EQ(dictionary::FindKey(dictionary, ""), 0u) << n;
  }
}

TEST(FindKey, EmptyKeyIsFoundWhenTheDictionaryHoldsIt) {
  dictionary::Dictionary dictionary(4);
  dictionary.keys[2] = "A";
  dictionary.count = 2;
  EXPECT_EQ(dictionary::FindKey(dictionary, ""), 1u);
  EXPECT_EQ(dictionary::FindKey(dictionary, "A"), 2u);
}

}  // namespace

}  // namespace engine
