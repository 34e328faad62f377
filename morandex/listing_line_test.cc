#include "morandex/listing_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_test_util.h"
#include "engine/mask_cases_test_util.h"

namespace morandex {

namespace {

using engine::engine_testing::DictionaryOf;

const std::string D = "\x04";  // double strike on / off

std::string Extended(char c) { return std::string("\x1B") + c + "\x1C"; }

// The listing texts of the lines, converted in order with one state.
std::vector<std::string> ListOf(const dictionary::Dictionary& dictionary,
                                const std::vector<std::string>& lines) {
  ListingState listing_state(dictionary);
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    listing_state.line = line;
    listing::ConvertLine(listing_state);
    texts.push_back(listing_state.line);
  }
  return texts;
}

std::string ListOf(const dictionary::Dictionary& dictionary,
                   const std::string& line) {
  return ListOf(dictionary, std::vector<std::string>{line}).front();
}

TEST(ListingLineTest, DictionaryWordsOfTheProgramTextInDoubleStrike) {
  const dictionary::Dictionary dictionary =
      DictionaryOf({"begin", "END", "Foo", "WriteLn"});
  struct Case {
    std::string line;
    std::string list;
  };
  const Case cases[] = {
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
  for (const Case& f : cases) {
    EXPECT_EQ(ListOf(dictionary, f.line), f.list) << f.line;
  }
}

TEST(ListingLineTest, ExtendedCharactersKeepBit7InsideAndOutsideStrings) {
  const dictionary::Dictionary dictionary = DictionaryOf({"begin"});
  struct Case {
    std::string line;
    std::string list;
  };
  const Case cases[] = {
      {"s := '\x84';", "s := '" + Extended('\x84') + "';"},
      {"{ gr\xE1"
       "e } \x94",
       "{ gr" + Extended('\xE1') + "e } " + Extended('\x94')},
      {"begin\x81", D + "begin" + D + Extended('\x81')},
      // No umlaut conversion: the substitutes are listed as they stand.
      {"s := '[\\]{|}~';", "s := '[\\]{|}~';"},
      {std::string("a\0b'\0'", 6), std::string("a\0b'\0'", 6)},
      {"\xFF\x80", Extended('\xFF') + Extended('\x80')},
  };
  for (const Case& f : cases) {
    EXPECT_EQ(ListOf(dictionary, f.line), f.list) << f.line;
  }
}

TEST(ListingLineTest, StringsAndCommentsCarryOverToTheNextLine) {
  const dictionary::Dictionary dictionary = DictionaryOf({"begin", "end"});
  const std::vector<std::string> texts = ListOf(
      dictionary, {"{ begin", "", "begin } begin", "x := 'end", "end' end"});
  const std::vector<std::string> expected = {
      "{ begin", "", "begin } " + D + "begin" + D, "x := 'end",
      "end' " + D + "end" + D};
  EXPECT_EQ(texts, expected);
}

TEST(ListingLineTest, MasksLikeTheLineEngine) {
  const dictionary::Dictionary dictionary(1000);
  for (const engine::mask_test::MaskCase& f : engine::mask_test::MaskCases()) {
    ListingState listing_state(dictionary);
    listing_state.open_text = f.before;
    listing_state.line = f.line;
    listing::Mask(listing_state);
    EXPECT_EQ(listing_state.line, f.masked) << f.what;
    EXPECT_EQ(listing_state.open_text, f.after) << f.what;
  }
}

TEST(ListingLineTest, NoWordOfAnyCommentFormInDoubleStrike) {
  const dictionary::Dictionary dictionary = DictionaryOf({"begin", "end", "x"});
  const std::vector<std::string> texts = ListOf(
      dictionary, {"x (* begin", "end ' } // begin", "*) begin // don't end",
                   "end { x' (* } x (* x *) x // (* x"});
  const std::vector<std::string> expected = {
      D + "x" + D + " (* begin", "end ' } // begin",
      "*) " + D + "begin" + D + " // don't end",
      D + "end" + D + " { x' (* } " + D + "x" + D + " (* x *) " + D + "x" + D +
          " // (* x"};
  EXPECT_EQ(texts, expected);
}

TEST(ListingLineTest, EmptyDictionaryMarksNothing) {
  const dictionary::Dictionary dictionary(1000);
  EXPECT_EQ(ListOf(dictionary, "begin end."), "begin end.");
}

TEST(ListingLineTest, LongLineListedWhole) {
  const dictionary::Dictionary dictionary = DictionaryOf({"begin"});
  std::string line;
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    line += "begin '\x84' ";
    expected += D + "begin" + D + " '" + Extended('\x84') + "' ";
  }
  line += "end";
  expected += "end";
  EXPECT_EQ(ListOf(dictionary, line), expected);
}

TEST(ListingLineTest, LineNumbersRightAlignedInFourAndWiderPast9999) {
  struct Case {
    std::uint64_t line_count;
    const char* text;
  };
  const Case cases[] = {{1, "   1"},      {999, " 999"},
                        {9999, "9999"},   {12345, "12345"},
                        {65536, "65536"}, {4294967296ULL, "4294967296"}};
  for (const Case& f : cases) EXPECT_EQ(LineNumber(f.line_count), f.text);
}

TEST(ListingLineTest, NextListingLineCountsEveryLineEmptyOnesIncluded) {
  const dictionary::Dictionary dictionary = DictionaryOf({"begin"});
  ListingState listing_state(dictionary);
  const auto listing_line = [&listing_state](const std::string& line) {
    listing_state.line = line;
    NextListingLine(listing_state);
    return LineNumber(listing_state.line_count) + ": " + listing_state.line;
  };
  EXPECT_EQ(listing_line("begin"), "   1: " + D + "begin" + D);
  EXPECT_EQ(listing_line(""), "   2: ");
  EXPECT_EQ(listing_line("x"), "   3: x");
  EXPECT_EQ(listing_state.line_count, 3u);
}

}  // namespace

}  // namespace morandex
