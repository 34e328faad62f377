#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"

namespace {

using engine_test::Ohne_Schachtelung;
using engine_test::Transformiere;
using engine_test::Woerterbuch_Aus;

// Text as it stands masked inside a string or comment.
std::string M(const std::string& s) {
  std::string r;
  for (char c : s) r.push_back(static_cast<char>(c | 0x80));
  return r;
}

std::string Z(char c) { return std::string(1, Nullz) + c; }

struct Maskenfall {
  const char* wozu;
  std::string zeile;
  std::string maskiert;
  bool strings_danach;
  bool comment_danach;
};

TEST(Parse, MasksStringsAndBraceCommentsOnTheLine) {
  const Maskenfall faelle[] = {
      {"string", "x := 'a b';", "x := " + M("'a b") + "';", false, false},
      {"comment", "begin { a } end", "begin " + M("{ a ") + "} end", false,
       false},
      {"quote in comment", "{ it's } x", M("{ it's ") + "} x", false, false},
      {"brace in string", "s := '{'; x", "s := " + M("'{") + "'; x", false,
       false},
      {"braces do not nest", "{ a { b } c }", M("{ a { b ") + "} c }", false,
       false},
      {"doubled quote", "'It''s'", M("'It") + "'" + M("'s") + "'", false,
       false},
      {"umlaut in string", "'\x84'", M("'") + Z('\x84') + "'", false, false},
      {"umlaut in comment", "{\x94}", M("{") + Z('\x94') + "}", false, false},
      {"NUL in string", std::string("'\0'", 3), M(std::string("'\0", 2)) + "'",
       false, false},
      {"high byte and NUL in program text", std::string("a\xC3\xB6\0b", 5),
       std::string("a").append(Z('\xC3') + Z('\xB6') + Z('\0')).append("b"),
       false, false},
      {"(* *) is program text", "(* it's *)", "(* it" + M("'s *)"), true,
       false},
      {"open string", "s := 'abc", "s := " + M("'abc"), true, false},
      {"open comment", "x { abc", "x " + M("{ abc"), false, true},
  };
  const Einstellungen einst = Ohne_Schachtelung();
  const Woerterbuch wb(800);
  for (const Maskenfall& f : faelle) {
    Zeilenzustand z(einst, wb);
    z.Zeile = f.zeile;
    Parse(z);
    EXPECT_EQ(z.Zeile, f.maskiert) << f.wozu;
    EXPECT_EQ(z.Strings, f.strings_danach) << f.wozu;
    EXPECT_EQ(z.Comment, f.comment_danach) << f.wozu;
  }
}

TEST(Parse, OpenCommentAndStringCarryOnIntoTheNextLines) {
  const Einstellungen einst = Ohne_Schachtelung();
  const Woerterbuch wb(800);
  Zeilenzustand z(einst, wb);
  const std::vector<std::pair<std::string, std::string>> zeilen = {
      {"x { open", "x " + M("{ open")},
      {"  wholly inside ' ", M("  wholly inside ' ")},
      {"end } y := 'str", M("end ") + "} y := " + M("'str")},
      {"ing { no comment", M("ing { no comment")},
      {"' z", "' z"},
  };
  for (const auto& [zeile, maskiert] : zeilen) {
    z.Zeile = zeile;
    Parse(z);
    EXPECT_EQ(z.Zeile, maskiert) << zeile;
  }
  EXPECT_FALSE(z.Strings);
  EXPECT_FALSE(z.Comment);
}

TEST(Parse, ProtectedTextComesOutOfThePipelineUnchanged) {
  // Mode G upper-cases every letter that masking leaves visible; the
  // dictionary entry would respell begin anywhere else.
  Einstellungen einst = Ohne_Schachtelung('G');
  const Woerterbuch wb = Woerterbuch_Aus({"Begin"});
  const std::vector<std::string> ein = {
      "writeln('begin a', b); { begin c",
      "  begin still comment } begin 'it''s begin'",
      "s := 'open begin",
      "  begin'; (* it's begin *)'",
      "x := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  const std::vector<std::string> aus = {
      "WRITELN('begin a', B); { begin c",
      "  begin still comment } Begin 'it''s begin'",
      "S := 'open begin",
      "  begin'; (* IT's begin *)'",
      "X := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  EXPECT_EQ(Transformiere(einst, wb, ein), aus);
}

TEST(Parse, DeutschConvertsTheSubstitutesOnlyInsideStrings) {
  struct Fall {
    std::string zeile;
    std::string mit_deutsch;
  };
  const Fall faelle[] = {
      {"s := 'M}nchen';", "s := 'M\x81nchen';"},
      {"s := '[\\]{|}~';", "s := '\x8E\x99\x9A\x84\x94\x81\xE1';"},
      {"a[1] := b|c~d; { [\\]|~ }", "a[1] := b|c~d; { [\\]|~ }"},
      {"s := 'It''s {x}'", "s := 'It''s \x84x\x81'"},
  };
  for (const Fall& f : faelle) {
    Einstellungen einst = Ohne_Schachtelung();
    const Woerterbuch wb(800);
    EXPECT_EQ(Transformiere(einst, wb, f.zeile), f.zeile) << "without";
    einst.Deutschflag = true;
    EXPECT_EQ(Transformiere(einst, wb, f.zeile), f.mit_deutsch) << f.zeile;
  }
}

TEST(Parse, ConvertedBraceInAStringOpensNoComment) {
  Einstellungen einst = Ohne_Schachtelung('G');
  einst.Deutschflag = true;
  const Woerterbuch wb(800);
  EXPECT_EQ(Transformiere(einst, wb, std::vector<std::string>{"s := '{'; x", "y"}),
            (std::vector<std::string>{"S := '\x84'; X", "Y"}));
}

}  // namespace
