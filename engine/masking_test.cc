#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "engine/mask_cases_test_util.h"
#include "engine/masking.h"
#include "engine/pipeline.h"

namespace engine {

namespace {

using engine_testing::DictionaryOf;
using engine_testing::Transform;
using engine_testing::WithoutNesting;

using mask_test::M;

TEST(Mask, MasksStringsAndTheThreeCommentForms) {
  const Settings settings = WithoutNesting();
  const dictionary::Dictionary dictionary(800);
  for (const mask_test::MaskCase& f : mask_test::MaskCases()) {
    LineState line_state(settings, dictionary);
    line_state.open_text = f.before;
    line_state.line = f.line;
    Mask(line_state);
    EXPECT_EQ(line_state.line, f.masked) << f.what;
    EXPECT_EQ(line_state.open_text, f.after) << f.what;
  }
}

TEST(Mask, OpenCommentsAndStringsCarryOnIntoTheNextLines) {
  const Settings settings = WithoutNesting();
  const dictionary::Dictionary dictionary(800);
  LineState line_state(settings, dictionary);
  const std::vector<std::pair<std::string, std::string>> lines = {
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
  for (const auto& [line, masked] : lines) {
    line_state.line = line;
    Mask(line_state);
    EXPECT_EQ(line_state.line, masked) << line;
  }
  EXPECT_EQ(line_state.open_text, OpenText::kNone);
}

TEST(Mask, ProtectedTextComesOutOfThePipelineUnchanged) {
  // Mode G upper-cases every letter that masking leaves visible; the
  // dictionary entry would respell begin anywhere else.
  Settings settings = WithoutNesting(CaseMode::kUpper);
  const dictionary::Dictionary dictionary = DictionaryOf({"Begin"});
  const std::vector<std::string> in = {
      "writeln('begin a', b); { begin c",
      "  begin still comment } begin 'it''s begin'",
      "s := 'open begin",
      "  begin'; (* it's begin *) begin // it's begin",
      "(* begin 'it",
      "  begin *) begin",
      "x := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  const std::vector<std::string> out = {
      "WRITELN('begin a', B); { begin c",
      "  begin still comment } Begin 'it''s begin'",
      "S := 'open begin",
      "  begin'; (* it's begin *) Begin // it's begin",
      "(* begin 'it",
      "  begin *) Begin",
      "X := '\x84\x94\x81 \xE1'; { \x8E }",
  };
  EXPECT_EQ(Transform(settings, dictionary, in), out);
}

// A unit as Object Pascal is written, with apostrophes in // and (* *)
// comments: its strings and comments come out byte for byte whatever the
// settings, though the dictionary holds words of theirs.
TEST(Mask, StringsAndCommentsOfAUnitComeOutByteForByte) {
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
  const std::vector<std::string> protected_texts = {
      "// Helpers for hex dumps. I wouldn't use them for 'big' files.",
      "{$mode objfpc}",
      "{$H+}",
      "(* Don't call these before the unit's",
      "   initialization: 'a' .. 'f' aren't set up yet,",
      "and begin ... end blocks here aren't code *)",
      "'a'",
      "'f'",
      "'0123456789abcdef'",
      "// it's lower case on purpose",
      "(* can't overflow *)",
      "// the caller's fault",
      "'Index out of bounds: %d'",
      "'It''s fine: '",
      "{ braces' too }"};
  const dictionary::Dictionary dictionary = DictionaryOf(
      {"Begin", "End", "Index", "Out", "Of", "Bounds", "Fine", "A", "F", "D",
       "Lower", "Case", "Code", "Use", "Set", "Mode", "H", "Helpers"});
  auto count = [](const std::vector<std::string>& text, const std::string& s) {
    std::size_t n = 0;
    for (const std::string& line : text) {
      for (std::size_t p = line.find(s); p != std::string::npos;
           p = line.find(s, p + 1)) {
        ++n;
      }
    }
    return n;
  };
  for (const char mode : {'N', 'G', 'K', 'U'}) {
    for (const bool optimize : {false, true}) {
      Settings settings;
      settings.case_mode = *CaseModeOfKey(mode);
      settings.compact = optimize;
      const std::vector<std::string> out =
          Transform(settings, dictionary, unit);
      ASSERT_EQ(out.size(), unit.size());
      for (const std::string& s : protected_texts) {
        EXPECT_EQ(count(out, s), count(unit, s))
            << "mode " << mode << " optimize " << optimize << ": " << s;
      }
      // The program text around them was worked on.
      EXPECT_EQ(out[15], "Begin");
      if (mode == 'G') {
        EXPECT_EQ(out[18].substr(0, 15), "PROCEDURE CHECK");
      }
    }
  }
}

TEST(Mask, UmlautsConvertOnlyInsideStrings) {
  struct Case {
    std::string line;
    std::string with_umlauts;
  };
  const Case cases[] = {
      {"s := 'M}nchen';", "s := 'M\x81nchen';"},
      {"s := '[\\]{|}~';", "s := '\x8E\x99\x9A\x84\x94\x81\xE1';"},
      {"a[1] := b|c~d; { [\\]|~ }", "a[1] := b|c~d; { [\\]|~ }"},
      {"s := 'It''s {x}'", "s := 'It''s \x84x\x81'"},
  };
  for (const Case& f : cases) {
    Settings settings = WithoutNesting();
    const dictionary::Dictionary dictionary(800);
    EXPECT_EQ(Transform(settings, dictionary, f.line), f.line) << "without";
    settings.convert_umlauts = true;
    EXPECT_EQ(Transform(settings, dictionary, f.line), f.with_umlauts)
        << f.line;
  }
}

// A source written in UTF-8 gets its umlauts in UTF-8, two bytes where the
// substitute stood, so that lines grow; in a line long enough to be masked
// in the room its characters need, too.
TEST(Mask, UmlautsOfAUtf8SourceComeOutInUtf8) {
  const dictionary::Dictionary dictionary(800);
  Settings settings = WithoutNesting(CaseMode::kUpper);
  settings.convert_umlauts = true;
  const auto utf8 = [&](const std::string& line) {
    LineState line_state(settings, dictionary);
    line_state.umlauts = UmlautForm::kUtf8;
    line_state.line = line;
    TransformLine(line_state);
    return line_state.line;
  };
  EXPECT_EQ(
      utf8("s := '[\\]{|}~'; { ~ } x"),
      "S := '\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F'; { ~ } X");
  EXPECT_EQ(utf8("s:='\xC3\xA4'+'}}'"), "S:='\xC3\xA4'+'\xC3\xBC\xC3\xBC'");
  const std::string braces(kLongLine + 100, '}');
  std::string expected;
  for (std::size_t i = 0; i < braces.size(); ++i) expected += "\xC3\xBC";
  EXPECT_EQ(utf8("s := '" + braces + "';"), "S := '" + expected + "';");
  EXPECT_EQ(utf8("'" + braces), "'" + expected);
}

TEST(Mask, ConvertedBraceInAStringOpensNoComment) {
  Settings settings = WithoutNesting(CaseMode::kUpper);
  settings.convert_umlauts = true;
  const dictionary::Dictionary dictionary(800);
  EXPECT_EQ(Transform(settings, dictionary,
                      std::vector<std::string>{"s := '{'; x", "y"}),
            (std::vector<std::string>{"S := '\x84'; X", "Y"}));
}

}  // namespace

}  // namespace engine
