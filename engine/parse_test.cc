#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "engine/mask_cases_test_util.h"

namespace {

using engine_test::Ohne_Schachtelung;
using engine_test::Transformiere;
using engine_test::Woerterbuch_Aus;

using mask_test::M;

TEST(Parse, MasksStringsAndTheThreeCommentForms) {
  const Einstellungen einst = Ohne_Schachtelung();
  const Woerterbuch wb(800);
  for (const mask_test::MaskCase& f : mask_test::MaskCases()) {
    Zeilenzustand z(einst, wb);
    z.open_text = f.before;
    z.Zeile = f.line;
    Parse(z);
    EXPECT_EQ(z.Zeile, f.masked) << f.what;
    EXPECT_EQ(z.open_text, f.after) << f.what;
  }
}

TEST(Parse, OpenCommentsAndStringsCarryOnIntoTheNextLines) {
  const Einstellungen einst = Ohne_Schachtelung();
  const Woerterbuch wb(800);
  Zeilenzustand z(einst, wb);
  const std::vector<std::pair<std::string, std::string>> zeilen = {
      {"x { open", "x " + M("{ open")},
      {"  wholly inside ' *) ", M("  wholly inside ' *) ")},
      {"end } y (* open", M("end ") + "} y " + M("(* open")},
      {"  wholly inside ' } //", M("  wholly inside ' } //")},
      {"end *) y := 'str", M("end ") + "*) y := " + M("'str")},
      {"ing { (* // no comment", M("ing { (* // no comment")},
      {"' // z", "' " + M("// z")},
      {"after the // comment", "after the " + M("// comment")},
      {"plain", "plain"},
  };
  for (const auto& [zeile, maskiert] : zeilen) {
    z.Zeile = zeile;
    Parse(z);
    EXPECT_EQ(z.Zeile, maskiert) << zeile;
  }
  EXPECT_EQ(z.open_text, OpenText::kNone);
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
      "  begin'; (* it's begin *) begin // it's begin",
      "(* begin 'it",
      "  begin *) begin",
      "x := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  const std::vector<std::string> aus = {
      "WRITELN('begin a', B); { begin c",
      "  begin still comment } Begin 'it''s begin'",
      "S := 'open begin",
      "  begin'; (* it's begin *) Begin // it's begin",
      "(* begin 'it",
      "  begin *) Begin",
      "X := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  EXPECT_EQ(Transformiere(einst, wb, ein), aus);
}

// A unit as Object Pascal is written, with apostrophes in // and (* *)
// comments: its strings and comments come out byte for byte whatever the
// settings, though the dictionary holds words of theirs.
TEST(Parse, StringsAndCommentsOfAUnitComeOutByteForByte) {
  const std::vector<std::string> unit = {
      "unit HexTools;",
      "// Helpers for hex dumps. I wouldn't use them for 'big' files.",
      "{$mode objfpc}{$H+}",
      "interface",
      "uses SysUtils;",
      "(* Don't call these before the unit's",
      "   initialization: 'a' .. 'f' aren't set up yet,",
      "   and begin ... end blocks here aren't code *)",
      "type",
      "  THexChar = 'a' .. 'f';",
      "function HexDigit(v: Integer): Char;",
      "implementation",
      "const",
      "  Digits = '0123456789abcdef';  // it's lower case on purpose",
      "function HexDigit(v: Integer): Char;",
      "begin",
      "  Result := Digits[(v and $0F) + 1];  (* can't overflow *)",
      "end;",
      "procedure Check(i, n: Integer);",
      "begin",
      "  if (i < 0) or (i >= n) then // the caller's fault",
      "    raise Exception.CreateFmt('Index out of bounds: %d', [i]);",
      "  WriteLn('It''s fine: ', i);  { braces' too }",
      "end;",
      "end.",
  };
  const std::vector<std::string> geschuetzt = {
      "// Helpers for hex dumps. I wouldn't use them for 'big' files.",
      "{$mode objfpc}", "{$H+}", "(* Don't call these before the unit's",
      "   initialization: 'a' .. 'f' aren't set up yet,",
      "and begin ... end blocks here aren't code *)", "'a'", "'f'",
      "'0123456789abcdef'", "// it's lower case on purpose",
      "(* can't overflow *)", "// the caller's fault",
      "'Index out of bounds: %d'", "'It''s fine: '", "{ braces' too }"};
  const Woerterbuch wb = Woerterbuch_Aus(
      {"Begin", "End", "Index", "Out", "Of", "Bounds", "Fine", "A", "F", "D",
       "Lower", "Case", "Code", "Use", "Set", "Mode", "H", "Helpers"});
  auto anzahl = [](const std::vector<std::string>& text, const std::string& s) {
    std::size_t n = 0;
    for (const std::string& zeile : text) {
      for (std::size_t p = zeile.find(s); p != std::string::npos;
           p = zeile.find(s, p + 1)) {
        ++n;
      }
    }
    return n;
  };
  for (const char modus : {'N', 'G', 'K', 'U'}) {
    for (const bool optimize : {false, true}) {
      Einstellungen einst;
      einst.Bearbeit = modus;
      einst.Optimize = optimize;
      const std::vector<std::string> aus = Transformiere(einst, wb, unit);
      ASSERT_EQ(aus.size(), unit.size());
      for (const std::string& s : geschuetzt) {
        EXPECT_EQ(anzahl(aus, s), anzahl(unit, s))
            << "mode " << modus << " optimize " << optimize << ": " << s;
      }
      // The program text around them was worked on.
      EXPECT_EQ(aus[15], "Begin");
      if (modus == 'G') {
        EXPECT_EQ(aus[18].substr(0, 15), "PROCEDURE CHECK");
      }
    }
  }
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
