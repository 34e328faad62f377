#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "engine/pipeline.h"
#include "engine/reference/reference.h"

namespace engine {

namespace {

using engine_testing::Transform;
using engine_testing::WithoutNesting;

bool IsAlphaCharLiteral(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '_';
}

// "(*" or "//" (the second maybe the masked opening of a // comment).
bool OpensComment(char left, char right) {
  return (left == '(' && right == '*') ||
         (left == '/' && (right == '/' || right == '\xAF'));
}

// The three steps in their deleting form, position by position, 1-based as
// the rules are stated; a blank between the two characters of a comment
// opener stays.
std::string CompactLiteral(std::string s) {
  while (!s.empty() && s[0] == ' ') s.erase(0, 1);
  std::size_t i = 1;
  while (i < s.size()) {
    if (s[i - 1] == ' ' && !IsAlphaCharLiteral(s[i]) &&
        !(i >= 2 && OpensComment(s[i - 2], s[i]))) {
      s.erase(i - 1, 1);
    } else {
      ++i;
    }
  }
  i = 1;
  while (i < s.size()) {
    if (s[i] == ' ' && !IsAlphaCharLiteral(s[i - 1]) &&
        !(i + 1 < s.size() && OpensComment(s[i - 1], s[i + 1]))) {
      s.erase(i, 1);
    } else {
      ++i;
    }
  }
  return s;
}

TEST(Compaction, CompactsTheLinesOfTheTable) {
  struct Case {
    std::string line;
    std::string compact;
  };
  const Case cases[] = {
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
      // A character of 0x80 and above is no masked opener: '\xAF' is the
      // masked '/' only inside a comment.
      {"a /  \xAF/ b", "a/\xAF/b"},
  };
  Settings settings = WithoutNesting();
  settings.compact = true;
  const dictionary::Dictionary dictionary(800);
  for (const Case& f : cases) {
    EXPECT_EQ(Transform(settings, dictionary, f.line), f.compact) << f.line;
  }
}

TEST(Compaction, LeadingBlanksInsideAnOpenCommentStay) {
  Settings settings = WithoutNesting();
  settings.compact = true;
  const dictionary::Dictionary dictionary(800);
  EXPECT_EQ(
      Transform(settings, dictionary,
                std::vector<std::string>{"x  { open", "   still }  y",
                                         "s := 'a", "   b'  ;"}),
      (std::vector<std::string>{"x{ open", "   still }y", "s:='a", "   b';"}));
}

// The pipeline with only the compaction on against the deleting form between
// the reference masking and unmasking, on lines with runs of blanks, Alpha
// characters, strings and comments next to blanks, high bytes, NUL bytes and
// tabs.  The lines run through one state each, so that a string or comment
// left open carries on into the next line.
TEST(Compaction, MatchesTheDeletingForm) {
  Settings settings = WithoutNesting();
  settings.compact = true;
  const dictionary::Dictionary dictionary(800);
  LineState fast(settings, dictionary);
  LineState reference(settings, dictionary);
  const auto run = [&](const std::string& s) {
    fast.line = s;
    TransformLine(fast);
    reference.line = s;
    reference::Mask(reference);
    reference.line = CompactLiteral(reference.line);
    reference::Unmask(reference.line);
  };
  const std::vector<std::string> table = {
      "",
      " ",
      "  ",
      "a",
      " a",
      "a ",
      "a  ",
      "  a  b ",
      ";  ",
      " ;",
      "; ;",
      "a ; b",
      " ( a )",
      "'x' a",
      "a 'x'",
      "a { x } b",
      "x \x84 y",
      "\t \t",
      "_ 9 Z z",
      "a / // c",
      "a  (* b *) c",
      std::string("x \0 y", 5),
  };
  for (const std::string& s : table) {
    run(s);
    EXPECT_EQ(fast.line, reference.line) << "'" << s << "'";
  }
  const std::string ch = std::string("   aZ9_;(*/)\t{}'\x84", 17) + '\0';
  std::mt19937 rng(4711);
  for (int n = 0; n < 3000; ++n) {
    std::string s(rng() % 40, ' ');
    for (char& c : s) c = ch[rng() % ch.size()];
    run(s);
    ASSERT_EQ(fast.line, reference.line) << "'" << s << "'";
  }
}

}  // namespace

}  // namespace engine
