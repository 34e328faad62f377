/*
 * Checks how a source line becomes a listing line: which words get double strike, how extended
 * characters are framed, what an open string or comment does to the next line, and how lines are
 * numbered. Most tests go through Liste, which sends its lines in order through one Druckzustand,
 * so a later result can depend on an earlier line. Two tests drive the state themselves: one stops
 * after Parse to see the masked line, the other calls NextListingLine to see the count.
 */
#include "listing/druckzeile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_test_util.h"
#include "engine/mask_cases_test_util.h"

namespace {

using engine_test::Woerterbuch_Aus;

// Kept as a string of its own: written in one literal with begin, the escape would take b and e as
// further hex digits.
const std::string D = "\x04";  // double strike on / off

std::string Sonder(char c) { return std::string("\x1B") + c + "\x1C"; }

// The listing texts of the lines, converted in order with one state.
std::vector<std::string> Liste(const Woerterbuch& wb,
                               const std::vector<std::string>& zeilen) {
  // One state for all the lines, so that open_text carries over from each to the next.
  Druckzustand z(wb);
  std::vector<std::string> texte;
  for (const std::string& zeile : zeilen) {
    z.Zeile = zeile;
    druck::Zeile_Uebersetzen(z);
    texte.push_back(z.Zeile);
  }
  return texte;
}

// Each call starts with a fresh state, so the cases of a table cannot affect one another.
std::string Liste(const Woerterbuch& wb, const std::string& zeile) {
  return Liste(wb, std::vector<std::string>{zeile}).front();
}

TEST(DruckzeileTest, DictionaryWordsOfTheProgramTextInDoubleStrike) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin", "END", "Foo", "WriteLn"});
  struct Fall {
    std::string zeile;
    std::string liste;
  };
  // A word starts only at a letter, so the _, 9 and $ in front of foo are passed over and foo is
  // marked. Once a word has begun, digits and _ belong to it: Foo_1 and foo1 are looked up whole
  // and not found.
  const Fall faelle[] = {
      {"begin", D + "begin" + D},
      {"  BeGiN end;", "  " + D + "BeGiN" + D + " " + D + "end" + D + ";"},
      {"x := 'begin'; { begin } begin",
       "x := 'begin'; { begin } " + D + "begin" + D},
      {"_foo 9foo $foo",
       "_" + D + "foo" + D + " 9" + D + "foo" + D + " $" + D + "foo" + D},
      {"foobar Foo_1 foo1 writeln(x)",
       "foobar Foo_1 foo1 " + D + "writeln" + D + "(x)"},
      {"end.", D + "end" + D + "."},
      // A word of 22 characters is never looked up.
      {"foo" + std::string(19, 'x'), "foo" + std::string(19, 'x')},
      {"", ""},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Liste(wb, f.zeile), f.liste) << f.zeile;
  }
}

TEST(DruckzeileTest, ExtendedCharactersKeepBit7InsideAndOutsideStrings) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin"});
  struct Fall {
    std::string zeile;
    std::string liste;
  };
  // The length 6 is given because a string built from a plain literal would end at its first NUL.
  // NUL is below 0x80 and comes out without a frame. Neighbours are framed one by one: FF 80
  // becomes six characters.
  const Fall faelle[] = {
      {"s := '\x84';", "s := '" + Sonder('\x84') + "';"},
      {"{ gr\xE1"
       "e } \x94",
       "{ gr" + Sonder('\xE1') + "e } " + Sonder('\x94')},
      {"begin\x81", D + "begin" + D + Sonder('\x81')},
      // No umlaut conversion: the substitutes are listed as they stand.
      {"s := '[\\]{|}~';", "s := '[\\]{|}~';"},
      {std::string("a\0b'\0'", 6), std::string("a\0b'\0'", 6)},
      {"\xFF\x80", Sonder('\xFF') + Sonder('\x80')},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Liste(wb, f.zeile), f.liste) << f.zeile;
  }
}

TEST(DruckzeileTest, StringsAndCommentsCarryOverToTheNextLine) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin", "end"});
  // The empty line returns early from Zeile_Uebersetzen and leaves open_text alone, so the comment
  // stays open across it until the } of the third line.
  const std::vector<std::string> texte =
      Liste(wb, {"{ begin", "", "begin } begin", "x := 'end", "end' end"});
  const std::vector<std::string> erwartet = {
      "{ begin", "", "begin } " + D + "begin" + D, "x := 'end",
      "end' " + D + "end" + D};
  EXPECT_EQ(texte, erwartet);
}

TEST(DruckzeileTest, MasksLikeTheLineEngine) {
  const Woerterbuch wb(1000);
  for (const mask_test::MaskCase& f : mask_test::MaskCases()) {
    Druckzustand z(wb);
    z.open_text = f.before;
    z.Zeile = f.line;
    // Only Parse runs, because the full conversion takes the masking out again at its end.
    druck::Parse(z);
    EXPECT_EQ(z.Zeile, f.masked) << f.what;
    EXPECT_EQ(z.open_text, f.after) << f.what;
  }
}

TEST(DruckzeileTest, NoWordOfAnyCommentFormInDoubleStrike) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin", "end", "x"});
  // Inside the open (* comment the apostrophe, } and // of the second line have no effect. In the
  // third line the apostrophe of don't opens no string, and the // comment ends with its line, so
  // the fourth starts as program text and its end is marked.
  const std::vector<std::string> texte = Liste(
      wb, {"x (* begin", "end ' } // begin", "*) begin // don't end",
           "end { x' (* } x (* x *) x // (* x"});
  const std::vector<std::string> erwartet = {
      D + "x" + D + " (* begin", "end ' } // begin",
      "*) " + D + "begin" + D + " // don't end",
      D + "end" + D + " { x' (* } " + D + "x" + D + " (* x *) " + D + "x" + D +
          " // (* x"};
  EXPECT_EQ(texte, erwartet);
}

TEST(DruckzeileTest, EmptyDictionaryMarksNothing) {
  const Woerterbuch wb(1000);
  EXPECT_EQ(Liste(wb, "begin end."), "begin end.");
}

TEST(DruckzeileTest, LongLineListedWhole) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin"});
  std::string zeile;
  std::string erwartet;
  // Each round adds ten characters and lists as fourteen, so 603 characters become 843. The
  // unmarked end shows that the text behind the last marked word is copied as well.
  for (int i = 0; i < 60; ++i) {
    zeile += "begin '\x84' ";
    erwartet += D + "begin" + D + " '" + Sonder('\x84') + "' ";
  }
  zeile += "end";
  erwartet += "end";
  EXPECT_EQ(Liste(wb, zeile), erwartet);
}

TEST(DruckzeileTest, LineNumbersRightAlignedInFourAndWiderPast9999) {
  struct Fall {
    std::uint64_t zanz;
    const char* text;
  };
  // 65536 and 4294967296 are the first values that no longer fit in 16 and 32 bits.
  const Fall faelle[] = {{1, "   1"},      {999, " 999"},
                         {9999, "9999"},   {12345, "12345"},
                         {65536, "65536"}, {4294967296ULL, "4294967296"}};
  for (const Fall& f : faelle) EXPECT_EQ(Zeilennummer(f.zanz), f.text);
}

TEST(DruckzeileTest, NextListingLineCountsEveryLineEmptyOnesIncluded) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin"});
  Druckzustand z(wb);
  // Holds z by reference, so the count goes on from call to call.
  const auto listing_line = [&z](const std::string& zeile) {
    z.Zeile = zeile;
    NextListingLine(z);
    return Zeilennummer(z.Zanz) + ": " + z.Zeile;
  };
  EXPECT_EQ(listing_line("begin"), "   1: " + D + "begin" + D);
  // The line is counted before the conversion returns early for an empty text, so its number still
  // appears.
  EXPECT_EQ(listing_line(""), "   2: ");
  EXPECT_EQ(listing_line("x"), "   3: x");
  EXPECT_EQ(z.Zanz, 3u);
}

}  // namespace
