#include "structured/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace structured {
namespace {

TEST(KeywordOf, FindsEveryKindInAnyCaseAndNothingElse) {
  struct Case {
    std::string_view word;
    Kw kw;
  };
  static constexpr Case kCases[] = {
      {"begin", Kw::kBegin},
      {"BEGIN", Kw::kBegin},
      {"BeGiN", Kw::kBegin},
      {"do", Kw::kDo},
      {"OF", Kw::kOf},
      {"implementation", Kw::kImplementation},
      {"resourcestring", Kw::kResourcestring},
      {"sysv_abi_default", Kw::kDirective},  // the longest, across both halves
      {"Ms_Abi_Default", Kw::kDirective},
      {"objcprotocol", Kw::kObjcClass},
      {"required", Kw::kOptional},
      {"Published", Kw::kPublished},
      {"procedure", Kw::kProcedure},  // a few that share their first slot
      {"FUNCTION", Kw::kFunction},
      {"platform", Kw::kDirective},
      {"Specialize", Kw::kSpecialize},
      {"otherwise", Kw::kOtherwise},
      {"", Kw::kNone},
      {"a", Kw::kNone},
      {"beg", Kw::kNone},
      {"begins", Kw::kNone},
      {"begi", Kw::kNone},
      {"ends", Kw::kNone},
      {"d0", Kw::kNone},
      {"implementations", Kw::kNone},
      {"sysv_abi_defaults", Kw::kNone},  // one past the longest
      {"implementation_", Kw::kNone},
      {"Writeln", Kw::kNone},
      {"TStringList", Kw::kNone},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(KeywordOf(c.word), c.kw) << c.word;
    // Read eight bytes at a time, the letters behind the word in the same
    // words of eight bytes: they must not count.
    const std::string padded =
        std::string(c.word) + std::string(kKeywordSlack, 'E');
    EXPECT_EQ(KeywordOfPadded(padded.data(), c.word.size()), c.kw) << c.word;
  }
}

TEST(KeywordOf, ReadsOnlyTheWordsBytes) {
  // A word inside a longer text: the bytes behind it do not count.
  constexpr std::string_view kText = "endif";
  EXPECT_EQ(KeywordOf(kText.substr(0, 3)), Kw::kEnd);
  EXPECT_EQ(KeywordOf(kText.substr(0, 2)), Kw::kNone);
  EXPECT_EQ(KeywordOf(kText.substr(3)), Kw::kIf);
}

}  // namespace
}  // namespace structured
