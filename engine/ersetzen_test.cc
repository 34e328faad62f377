#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace {

using engine_test::Ohne_Schachtelung;
using engine_test::Transformiere;
using engine_test::Woerterbuch_Aus;

TEST(Ersetzen, DictionarySpellingWinsOverEveryCaseMode) {
  const Woerterbuch wb = Woerterbuch_Aus({"Begin", "WriteLn", "eNd"});
  for (const char modus : {'U', 'K', 'G', 'N'}) {
    EXPECT_EQ(Transformiere(Ohne_Schachtelung(modus), wb,
                            "begin BEGIN bEgIn writeln(x); END"),
              std::string("Begin Begin Begin WriteLn(") +
                  (modus == 'G' || modus == 'N' ? "X" : "x") + "); eNd")
        << "mode " << modus;
  }
}

TEST(Ersetzen, NeverTouchesStringsOrComments) {
  const Woerterbuch wb = Woerterbuch_Aus({"Begin"});
  EXPECT_EQ(Transformiere(Ohne_Schachtelung('U'), wb,
                          std::vector<std::string>{
                              "x := 'begin'; { begin } begin",
                              "{ begin", "begin } begin 'begin"}),
            (std::vector<std::string>{"x := 'begin'; { begin } Begin",
                                      "{ begin", "begin } Begin 'begin"}));
}

TEST(Ersetzen, FindsWordsAsRunsFromALetterThroughZeichen) {
  const Woerterbuch wb =
      Woerterbuch_Aus({"Write", "Ff", "Abc", "Foo", "Def",
                       "Abcdefghijklmnopqrstu"});
  struct Fall {
    const char* zeile;
    const char* ergebnis;
  };
  const Fall faelle[] = {
      {"write write_text writeln write2", "Write write_text writeln write2"},
      {"x := $ff; y := 9abc; _foo", "x := $Ff; y := 9Abc; _Foo"},
      {"abc\x84" "def abc.def abc;def", "Abc\x84" "Def Abc.Def Abc;Def"},
      // 21 characters are looked up, 22 are not.
      {"abcdefghijklmnopqrstu abcdefghijklmnopqrstuv",
       "Abcdefghijklmnopqrstu abcdefghijklmnopqrstuv"},
      {"abc", "Abc"},
      {"(abc)", "(Abc)"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Transformiere(Ohne_Schachtelung('U'), wb, std::string(f.zeile)),
              f.ergebnis)
        << f.zeile;
  }
}

TEST(Ersetzen, EmptyDictionaryLeavesTheLine) {
  const Woerterbuch wb(800);
  EXPECT_EQ(Transformiere(Ohne_Schachtelung('U'), wb, std::string("bEgIn x")),
            "bEgIn x");
}

TEST(Ersetzen, BothEndsOfTheDictionary) {
  const Woerterbuch wb = Woerterbuch_Aus({"Bb", "Dd", "Ff", "Hh", "Jj"});
  EXPECT_EQ(Transformiere(Ohne_Schachtelung('U'), wb,
                          std::string("aa bb cc dd hh jj kk _ z")),
            "aa Bb cc Dd Hh Jj kk _ z");
}

// The search on dictionaries of every size up to 40: every key is found at
// its index, and words before, between and after the keys are not.
TEST(Suche_Schluessel, FindsEveryKeyAndNothingElse) {
  for (std::size_t n = 0; n <= 40; ++n) {
    Woerterbuch wb(64);
    for (std::size_t i = 1; i <= n; ++i) {
      wb.Keys[i] = std::string("K") + static_cast<char>('A' + i);
      wb.Neu[i] = wb.Keys[i];
    }
    wb.Maxi = static_cast<std::uint16_t>(n);
    for (std::size_t i = 1; i <= n; ++i) {
      EXPECT_EQ(Suche_Schluessel(wb, wb.Keys[i].view()), i) << n;
      // Sorts right behind key i and before key i + 1.
      EXPECT_EQ(Suche_Schluessel(wb, wb.Keys[i].str() + "0"), 0u) << n;
    }
    EXPECT_EQ(Suche_Schluessel(wb, "K"), 0u) << n;
    EXPECT_EQ(Suche_Schluessel(wb, "KA"), 0u) << n;
    EXPECT_EQ(Suche_Schluessel(wb, "L"), 0u) << n;
    EXPECT_EQ(Suche_Schluessel(wb, ""), 0u) << n;
  }
}

TEST(Suche_Schluessel, EmptyKeyIsFoundWhenTheDictionaryHoldsIt) {
  Woerterbuch wb(4);
  wb.Keys[2] = "A";
  wb.Maxi = 2;
  EXPECT_EQ(Suche_Schluessel(wb, ""), 1u);
  EXPECT_EQ(Suche_Schluessel(wb, "A"), 2u);
}

}  // namespace
