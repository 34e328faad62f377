#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace engine {

namespace {

using engine_testing::Transform;
using engine_testing::WithoutNesting;

struct Case {
  std::string line;
  std::string u, k, g, n;  // the line in each case mode
};

void ExpectCase(const Case& f) {
  const dictionary::Dictionary dictionary(800);
  const std::pair<char, const std::string*> modes[] = {
      {'U', &f.u}, {'K', &f.k}, {'G', &f.g}, {'N', &f.n}};
  for (const auto& [mode, expected] : modes) {
    EXPECT_EQ(
        Transform(WithoutNesting(*CaseModeOfKey(mode)), dictionary, f.line),
        *expected)
        << "mode " << mode << ": " << f.line;
  }
}

TEST(LetterCase, TheFourModesOnTheWorkedExamples) {
  const Case cases[] = {
      {"writeln(MyVar, x2y, my_value, 'Text');",
       "writeln(MyVar, x2y, my_value, 'Text');",
       "writeln(myvar, x2y, my_value, 'Text');",
       "WRITELN(MYVAR, X2Y, MY_VALUE, 'Text');",
       "Writeln(Myvar, X2Y, My_Value, 'Text');"},
      {"x := $ff + $a0b + $1fh;", "x := $ff + $a0b + $1fh;",
       "x := $FF + $A0B + $1Fh;", "X := $FF + $A0B + $1FH;",
       "X := $FF + $A0B + $1Fh;"},
      {"r := 1.5e10 / 2e-3 + x1e2;", "r := 1.5e10 / 2e-3 + x1e2;",
       "r := 1.5E10 / 2E-3 + x1E2;", "R := 1.5E10 / 2E-3 + X1E2;",
       "R := 1.5E10 / 2E-3 + X1E2;"},
      {"c := #$0d; { $define X }", "c := #$0d; { $define X }",
       "c := #$0D; { $define X }", "C := #$0D; { $define X }",
       "C := #$0D; { $define X }"},
  };
  for (const Case& f : cases) ExpectCase(f);
}

TEST(LetterCase, EdgesOfRunsNumbersAndProtectedText) {
  const Case cases[] = {
      // The e of a word is no exponent; a digit or point before it is needed,
      // and a sign or digit behind it.
      {"date := 1e; x := .e5; y := 2E+1", "date := 1e; x := .e5; y := 2E+1",
       "date := 1e; x := .E5; y := 2E+1", "DATE := 1E; X := .E5; Y := 2E+1",
       "Date := 1E; X := .E5; Y := 2E+1"},
      // Directives and strings keep their case; a letter behind a closing
      // quote or brace starts a new capital.
      {"{$i+}'aB'cD{x}eF", "{$i+}'aB'cD{x}eF", "{$i+}'aB'cd{x}ef",
       "{$i+}'aB'CD{x}EF", "{$i+}'aB'Cd{x}Ef"},
      // A run of letters after a digit, underscore or umlaut starts a capital.
      {"ABC a_b 9xy \x84zz", "ABC a_b 9xy \x84zz", "abc a_b 9xy \x84zz",
       "ABC A_B 9XY \x84ZZ", "Abc A_B 9Xy \x84Zz"},
      // A '$' in a string starts no hexadecimal literal; one outside does even
      // right behind it.
      {"s := '$ab'$cd", "s := '$ab'$cd", "s := '$ab'$CD", "S := '$ab'$CD",
       "S := '$ab'$CD"},
      // Behind a '$' the upper-case copy decides: masked text breaks the
      // literal.
      {"$ab{cd}", "$ab{cd}", "$AB{cd}", "$AB{cd}", "$AB{cd}"},
  };
  for (const Case& f : cases) ExpectCase(f);
}

}  // namespace

}  // namespace engine
