/*
 * Tests the structured style by comparing whole formatted texts with the expected ones, byte for
 * byte. Sources come from fixture files or from tables of short literals, and a few tests check
 * properties instead: formatting a result again changes nothing, and only indentation and letter
 * case differ from the input. The tests of reserved words run both without a keyword file and with
 * a small dictionary built in memory, which shows the case mode alone and then what a stored
 * spelling does to it.
 */
#include "structured/structured_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"

namespace structured {
namespace {

// Without a line span, so every line of the text may change.
std::string Format(std::string_view text, const StyleSettings& settings = {},
                   const dictionary::KeyIndex* spellings = nullptr) {
  return FormatStructured(text, settings, spellings);
}

// Opened as binary so that line ends arrive as they are stored. A file that cannot be opened reads
// as empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with every line's leading blanks and tabs removed and its letters
// folded to lower case: what formatting must leave as it is.
std::string Normal(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    // line_start stays true while blanks are skipped, so the whole indentation goes, whereas
    // blanks behind the first other character are kept. "  If  A" becomes "if  a".
    if (line_start && (c == ' ' || c == '\t')) continue;
    line_start = c == '\n' || c == '\r';
    // Only ASCII letters are folded; bytes above 0x7F pass through unchanged.
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
  }
  return out;
}

// Every fixture NAME.in.pas of testdata/ formats to NAME.out.pas; the
// expected text formats to itself, and so does its indentation stripped
// where nothing but the rules decide.
TEST(StructuredStyle, Fixtures) {
  // KAV_SOURCE_DIR has to be defined as a string when this is compiled; the fixtures are looked up
  // below it.
  const std::filesystem::path dir =
      std::filesystem::path(KAV_SOURCE_DIR) / "structured" / "testdata";
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // ".in.pas" has seven characters, and the length test asks for a name in front of it.
    if (name.size() > 7 && name.ends_with(".in.pas"))
      inputs.push_back(entry.path());
  }
  // A directory is listed in no particular order; sorting makes failures appear in the same order
  // on each run.
  std::sort(inputs.begin(), inputs.end());
  // Without this, a directory holding no fixtures would pass without testing anything.
  ASSERT_FALSE(inputs.empty());
  for (const auto& in : inputs) {
    std::string out_name = in.filename().string();
    // Swaps the last seven characters: "loops.in.pas" has twelve, so five are kept and the result
    // is "loops.out.pas".
    out_name.replace(out_name.size() - 7, 7, ".out.pas");
    SCOPED_TRACE(in.filename().string());
    const std::string input = ReadFile(in);
    const std::string expected = ReadFile(dir / out_name);
    const std::string output = Format(input);
    EXPECT_EQ(output, expected);
    EXPECT_EQ(Format(output), output) << "not idempotent";
    // Catches a fixture whose expected text itself lost or gained something other than indentation
    // or letter case, which the comparison with that text would let through.
    EXPECT_EQ(Normal(output), Normal(input));
  }
}

TEST(StructuredStyle, OnlyLeadingWhitespaceAndReservedWordsChange) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The case with a NUL gives its lengths because a string built from a plain literal would end at
  // the NUL: 23 bytes go in, and 25 come out with the two blanks of indentation. The other inputs
  // cover line ends, trailing blanks and bytes that must come through as they are.
  const std::vector<Case> cases = {
      {"line ends of every kind, mixed", "begin\r\nx;\ry;\nend.",
       "begin\r\n  x;\r  y;\nend."},
      {"no final line end", "begin\nx;", "begin\n  x;"},
      {"trailing blanks and a line of blanks", "begin  \n     \nx; \t\nend.\n",
       "begin  \n     \n  x; \t\nend.\n"},
      {"Ctrl-Z and what follows it", "begin\nx;\nend.\n\x1a   junk\n  more",
       "begin\n  x;\nend.\n\x1a   junk\n  more"},
      {"NUL and non-ASCII bytes",
       std::string("begin\n\xe4x := '\0\xff';\nend.\n", 23),
       std::string("begin\n  \xe4x := '\0\xff';\nend.\n", 25)},
      {"a tab behind blanks is replaced with the rest",
       "begin\n  a;\n \tx;\nend.\n", "begin\n  a;\n  x;\nend.\n"},
      {"strings and comments keep their text",
       "begin\ns := '  if then  ';\n{ begin\n  end }\nx;\nend.\n",
       "begin\n  s := '  if then  ';\n  { begin\n    end }\n  x;\nend.\n"},
      {"a long line", "begin\n" + std::string(100000, 'x') + ";\nend.\n",
       "begin\n  " + std::string(100000, 'x') + ";\nend.\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Format(c.in), c.out);
  }
}

// In the first text the comment moves from column 4 to 2, so its inner lines go from 7 to 5, from
// 3 to 1, and from 1 only to 0. The string's first line moves right by two, and its inner lines
// and closing quotes follow by the same two, which keeps their distances to one another.
TEST(StructuredStyle, LinesOfCommentsAndStringsMoveWithTheirFirstLine) {
  // Moved left by two, the inner lines follow as far as their blanks allow.
  EXPECT_EQ(
      Format("begin\n    { one\n       two\n   three\n three }\nx;\nend.\n"),
      "begin\n  { one\n     two\n three\nthree }\n  x;\nend.\n");
  // So does a string of lines, whose text keeps every blank.
  EXPECT_EQ(
      Format("begin\ns := \'\'\'\n    two\n  one\n  \'\'\';\nx;\nend.\n"),
      "begin\n  s := \'\'\'\n      two\n    one\n    \'\'\';\n  x;\nend.\n");
  // Moved right, they keep their layout.
  EXPECT_EQ(Format("begin\n(* one\n     two *)\nx;\nend.\n"),
            "begin\n  (* one\n       two *)\n  x;\nend.\n");
}

TEST(StructuredStyle, HouseStyleIsTheFilesOwn) {
  struct Case {
    const char* name;
    StyleSettings settings;
    std::string in;
    std::string out;
  };
  // Each of these settings fixes one choice and leaves the others to the file, so a case shows the
  // effect of that choice alone.
  StyleSettings four;
  four.indent_width = 4;
  StyleSettings tabs;
  tabs.indent_with = IndentChars::kTabs;
  StyleSettings aligned;
  aligned.begin = BeginPlacement::kAligned;
  StyleSettings indented;
  indented.begin = BeginPlacement::kIndented;
  // Indented by three throughout, which is both a style to be kept and, with a width of four, one
  // to be replaced: the statement at level two moves from column 6 to 8.
  const std::string three =
      "begin\n   if a then\n      b;\n   while c do\n   begin\n      d;\n   end;\nend.\n";
  // Has no indentation at all and so gives no hint of a style; what comes out is due to the
  // defaults or to the settings.
  const std::string plain = "begin\nif a then\nbegin\nb;\nend;\nend.\n";
  const std::vector<Case> cases = {
      {"three blanks kept", {}, three, three},
      {"three blanks made four", four, three,
       "begin\n    if a then\n        b;\n    while c do\n    begin\n        d;\n    end;\nend.\n"},
      {"tabs kept",
       {},
       "begin\n\tif a then\n\t\tb;\nend.\n",
       "begin\n\tif a then\n\t\tb;\nend.\n"},
      {"tabs made", tabs, plain,
       "begin\n\tif a then\n\tbegin\n\t\tb;\n\tend;\nend.\n"},
      {"without a style of its own: two blanks, aligned",
       {},
       plain,
       "begin\n  if a then\n  begin\n    b;\n  end;\nend.\n"},
      {"begin indented", indented, plain,
       "begin\n  if a then\n    begin\n      b;\n    end;\nend.\n"},
      {"an indented begin kept, its statements at its level",
       {},
       "begin\n  if a then\n    begin\n    b;\n    end;\n  if c then\n    begin\n    d;\n    end;\nend.\n",
       "begin\n  if a then\n    begin\n    b;\n    end;\n  if c then\n    begin\n    d;\n    end;\nend.\n"},
      {"an indented begin made aligned", aligned,
       "begin\n  if a then\n    begin\n      b;\n    end;\nend.\n",
       "begin\n  if a then\n  begin\n    b;\n  end;\nend.\n"},
      {"a file's left margin kept",
       {},
       "  const\n    A = 1;\n  var\n    B: Integer;\n",
       "  const\n    A = 1;\n  var\n    B: Integer;\n"},
      {"a line at a step's column placed by first levels of its own shows no width",
       {},
       "uses;\n ;\nimplementation if then\n   ;\n   e,",
       "uses;\n ;\nimplementation if then\n  ;\n e,"},
      {"a first line under a type that gains a body's first level too shows no extra",
       {},
       "procedure;begin\n =class(\nend\nrepeat\n)e;\n;",
       "procedure;begin\n =class(\nend\n  repeat\n  )e;\n   ;"},
      {"a label at the case's column under a level that a case closed on its line gave shows no flat labels",
       {},
       "case;\n;procedure case of\n case x of\n 1\n",
       "case;\n  ;procedure case of\n    case x of\n      1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Format(c.in, c.settings);
    EXPECT_EQ(out, c.out);
    // The second run detects its style from the output of the first. A result that suggested
    // another style than the one it was written in would change again and fail here.
    EXPECT_EQ(Format(out, c.settings), out) << "not idempotent";
  }
}

// With reindent off, the blank before end and the blanks within the line stay. The names a and b
// keep their case because they are not reserved.
TEST(StructuredStyle, KeepingIndentationOnlyChangesCase) {
  StyleSettings settings;
  settings.reindent = false;
  settings.case_mode = engine::CaseMode::kUpper;
  EXPECT_EQ(Format("begin\nif a then   b;\n end.\n", settings),
            "BEGIN\nIF a THEN   b;\n END.\n");
}

// Supplies a dictionary of four words and its index, so that the tests need no keyword file on
// disk.
class ReservedCase : public ::testing::Test {
 protected:
  ReservedCase() : dictionary_(800) {
    // As a load leaves it: upper-case keys, ascending.
    const std::vector<std::pair<const char*, const char*>> words = {
        {"BEGIN", "Begin"},
        {"CLOSE", "Close"},
        {"END", "End"},
        {"WRITELN", "WriteLn"}};
    for (const auto& [key, spelling] : words) {
      // The count is raised before it is used as an index, so the entries run from 1 to 4 and slot
      // 0 is left alone.
      ++dictionary_.count;
      dictionary_.keys[dictionary_.count] = text::WordString(key);
      dictionary_.spellings[dictionary_.count] = text::WordString(spelling);
    }
    // Built after the loop, once the words are in place.
    index_ = std::make_unique<dictionary::KeyIndex>(dictionary_);
  }

  // Formats with the fixture's index, so the stored spellings take part. With all set, words that
  // are not reserved are respelled too.
  std::string Spell(std::string_view text, engine::CaseMode mode,
                    bool all = false) {
    StyleSettings settings;
    settings.case_mode = mode;
    settings.respell_all = all;
    return Format(text, settings, index_.get());
  }

  // Declared before index_, which is built from it, so that it is constructed first and destroyed
  // last.
  dictionary::Dictionary dictionary_;
  std::unique_ptr<dictionary::KeyIndex> index_;
};

TEST_F(ReservedCase, ModesAndTheKeywordFile) {
  struct Case {
    engine::CaseMode mode;
    bool all;
    const char* out;
  };
  // Puts the same words in different roles: end as a reserved word, as a member behind a dot and
  // in a comment, begin also in a string and behind an ampersand. The hexadecimal number and the
  // exponent test letters that belong to numbers.
  const char* in =
      "BEGIN close; x.end := $ff; writeln('begin'); {end} &Begin := 1e+5 ENd.";
  // The first two rows expect the same text although their modes differ, because both reserved
  // words are in the dictionary and its spelling replaces what the mode made of them. In the other
  // rows x, which is not in it, follows the mode, while close, writeln and the member end take
  // their stored spellings.
  const std::vector<Case> cases = {
      // U: only the keyword file's spellings, and only of reserved words.
      {engine::CaseMode::kUnchanged, false,
       "Begin close; x.end := $ff; writeln('begin'); {end} &Begin := 1e+5 End."},
      {engine::CaseMode::kUpper, false,
       "Begin close; x.end := $ff; writeln('begin'); {end} &Begin := 1e+5 End."},
      // every word, as the classic rules spell them
      {engine::CaseMode::kLower, true,
       "Begin Close; x.End := $FF; WriteLn('begin'); {end} &Begin := 1E+5 End."},
      {engine::CaseMode::kCapitalized, true,
       "Begin Close; X.End := $FF; WriteLn('begin'); {end} &Begin := 1E+5 End."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(Spell(in, c.mode, c.all), c.out);
  }
}

TEST_F(ReservedCase, WordsAreReservedByTheirRole) {
  // Without the keyword file's say, mode G shows which words the reading took
  // for reserved ones.
  StyleSettings upper;
  // These cases call Format without an index, so an upper-case word in the result is one that the
  // reading marked as reserved.
  upper.case_mode = engine::CaseMode::kUpper;
  struct Case {
    const char* in;
    const char* out;
  };
  // The same word appears in both roles: out is reserved before a parameter but not as a variable,
  // and on only within an except part. Words such as virtual, private and read keep their case
  // even where they act as directives, and so do the instructions inside an asm block.
  const std::vector<Case> cases = {
      {"procedure p(out x: integer; const s: string); virtual;",
       "PROCEDURE p(OUT x: integer; CONST s: STRING); virtual;"},
      {"out := on + object + property;", "out := on + object + property;"},
      {"type t = object private a: byte; end; e = (close, open);",
       "TYPE t = OBJECT private a: byte; END; e = (close, open);"},
      {"try except on e: exception do x; end;",
       "TRY EXCEPT ON e: exception DO x; END;"},
      {"type c = class property p: byte read f; end;",
       "TYPE c = CLASS PROPERTY p: byte read f; END;"},
      {"asm mov eax, and end;", "ASM mov eax, and END;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Format(c.in, upper), c.out);
  }
}

// Sources that begin or break off in the middle of a program, where a wrong guess about what is
// open would shift the lines that follow.
TEST(StructuredStyle, ReadsFragmentsAndFindsItsWayBack) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  };
  // In the unclosed block, the qualified name T.B makes Reader::Header drop all open frames, so
  // that header returns to column 0. In the conditional, both branches open a begin but a single
  // end follows; as each branch starts from the state before it, one begin is open afterwards and
  // x stands at level two, four blanks in.
  const std::vector<Case> cases = {
      {"declarations only", "const\nA = 1;\ntype\nT = record\nB: Byte;\nend;\n",
       "const\n  A = 1;\ntype\n  T = record\n    B: Byte;\n  end;\n"},
      {"headers only: none has a body",
       "function A: Integer;\nprocedure B;\nprocedure C;\n",
       "function A: Integer;\nprocedure B;\nprocedure C;\n"},
      {"a stray end", "end;\nbegin\nx;\nend;\n", "end;\nbegin\n  x;\nend;\n"},
      {"an unclosed block ends at the next method",
       "procedure T.A;\nbegin\nif x then begin\ny;\nprocedure T.B;\nbegin\nz;\nend;\n",
       "procedure T.A;\nbegin\n  if x then begin\n    y;\nprocedure T.B;\nbegin\n  z;\nend;\n"},
      {"an unclosed class ends at implementation",
       "interface\ntype\nT = class\nA: Byte;\nimplementation\nprocedure P;\nbegin\nend;\n",
       "interface\ntype\n  T = class\n    A: Byte;\nimplementation\nprocedure P;\nbegin\nend;\n"},
      {"forward and external routines have no body",
       "procedure A; forward;\nprocedure B; cdecl;\n  external 'b';\nprocedure A;\nbegin\nend;\n",
       "procedure A; forward;\nprocedure B; cdecl;\n  external 'b';\nprocedure A;\nbegin\nend;\n"},
      {"every branch of a conditional from the same state",
       "begin\n{$IFDEF A}\nif a then begin\n{$ELSE}\nif b then begin\n{$ENDIF}\nx;\nend;\nend.\n",
       "begin\n  {$IFDEF A}\n  if a then begin\n  {$ELSE}\n  if b then begin\n  {$ENDIF}\n    x;\n  end;\nend.\n"},
      {"anonymous method",
       "begin\nP := procedure(A: Integer)\nbegin\nQ(A);\nend;\nR;\nend.\n",
       "begin\n  P := procedure(A: Integer)\n  begin\n    Q(A);\n  end;\n  R;\nend.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Format(c.in), c.out);
  }
}

TEST(StructuredStyle, DeepNestingIsBounded) {
  // Each round opens a block, a parenthesis and a conditional and closes none, which makes 300000
  // openings in all.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "begin (\n{$IF a}\n";
  const std::string out = Format(deep);
  // No exact layout is expected at such a depth, only that nothing but indentation and letter case
  // changes and, below, that a second run gives the same text.
  EXPECT_EQ(Normal(out), Normal(deep));
  EXPECT_EQ(Format(out), out);
}

}  // namespace
}  // namespace structured
