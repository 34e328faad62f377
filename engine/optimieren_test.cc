#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace {

using engine_test::Ohne_Schachtelung;
using engine_test::Transformiere;

bool InAlphaReferenz(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '_';
}

// "(*" or "//" (the second maybe the masked opening of a // comment).
bool Oeffner(char links, char rechts) {
  return (links == '(' && rechts == '*') ||
         (links == '/' && (rechts == '/' || rechts == '\xAF'));
}

// The three steps in their deleting form, position by position, 1-based as
// the rules are stated; a blank between the two characters of a comment
// opener stays.
std::string Optimieren_Referenz(std::string s) {
  while (!s.empty() && s[0] == ' ') s.erase(0, 1);
  std::size_t i = 1;
  while (i < s.size()) {
    if (s[i - 1] == ' ' && !InAlphaReferenz(s[i]) &&
        !(i >= 2 && Oeffner(s[i - 2], s[i]))) {
      s.erase(i - 1, 1);
    } else {
      ++i;
    }
  }
  i = 1;
  while (i < s.size()) {
    if (s[i] == ' ' && !InAlphaReferenz(s[i - 1]) &&
        !(i + 1 < s.size() && Oeffner(s[i - 1], s[i + 1]))) {
      s.erase(i, 1);
    } else {
      ++i;
    }
  }
  return s;
}

std::string Optimiert(const std::string& zeile) {
  const Einstellungen einst = Ohne_Schachtelung();
  const Woerterbuch wb(800);
  Zeilenzustand z(einst, wb);
  z.Zeile = zeile;
  Optimieren(z);
  return z.Zeile;
}

TEST(Optimieren, CompactsTheLinesOfTheTable) {
  struct Fall {
    std::string zeile;
    std::string kompakt;
  };
  const Fall faelle[] = {
      {"    x := y + 1;", "x:=y+1;"},
      {"if a  and  b then", "if a and b then"},
      {"begin x := 1; end", "begin x:=1;end"},
      {"Writeln( 'Wert: ', x );", "Writeln('Wert: ',x);"},
      {"x := 1; { Z\x84hler }", "x:=1;{ Z\x84hler }"},
      {"x: Integer; ", "x:Integer;"},
      {"a := b  ", "a:=b "},
      {"    ", ""},
      {"for i := 1 to n do", "for i:=1 to n do"},
      {"a \t b", "a\tb"},
      {"wort \x84 x", "wort\x84x"},
      {"x", "x"},
      {" ", ""},
      {"x := 1;  // a  b", "x:=1;// a  b"},
      {"   // a  b", "// a  b"},
      {"(* a  b *)  x", "(* a  b *)x"},
      // No comment opener is made of program text.
      {"f( * x)", "f( *x)"},
      {"a  /   / b", "a/ /b"},
      {"a / // c", "a/ // c"},
      {"f (  *", "f( *"},
      {"( (* c *) x", "((* c *)x"},
  };
  Einstellungen einst = Ohne_Schachtelung();
  einst.Optimize = true;
  const Woerterbuch wb(800);
  for (const Fall& f : faelle) {
    EXPECT_EQ(Transformiere(einst, wb, f.zeile), f.kompakt) << f.zeile;
  }
}

TEST(Optimieren, LeadingBlanksInsideAnOpenCommentStay) {
  Einstellungen einst = Ohne_Schachtelung();
  einst.Optimize = true;
  const Woerterbuch wb(800);
  EXPECT_EQ(Transformiere(einst, wb,
                          std::vector<std::string>{"x  { open", "   still }  y",
                                                   "s := 'a", "   b'  ;"}),
            (std::vector<std::string>{"x{ open", "   still }y", "s:='a",
                                      "   b';"}));
}

// The single-pass filters against the deleting form, on masked lines with
// runs of blanks, Alpha characters, masked and marked bytes and tabs.
TEST(Optimieren, FiltersMatchTheDeletingForm) {
  const std::vector<std::string> tabelle = {
      "",       " ",      "  ",       "a",       " a",     "a ",
      "a  ",    "  a  b ", ";  ",     " ;",      "; ;",    "a ; b",
      " ( a )", "\xA0 a", "a \xA0",   std::string("x \0\x84 y", 6), "\t \t", "_ 9 Z z",
  };
  for (const std::string& s : tabelle) {
    EXPECT_EQ(Optimiert(s), Optimieren_Referenz(s)) << "'" << s << "'";
  }
  const std::string zeichen =
      std::string("   aZ9_;(*/\t\xA0\xAF\x84", 16) + '\0';
  std::mt19937 zufall(4711);
  for (int n = 0; n < 3000; ++n) {
    std::string s(zufall() % 40, ' ');
    for (char& c : s) c = zeichen[zufall() % zeichen.size()];
    ASSERT_EQ(Optimiert(s), Optimieren_Referenz(s)) << "'" << s << "'";
  }
}

}  // namespace
