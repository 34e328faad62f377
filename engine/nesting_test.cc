// Nesting and indentation, run through the whole line pipeline with the case
// left as typed, no blank compaction and an empty dictionary, so that only
// the masking and this stage change a line.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "engine/settings.h"

namespace engine {

namespace {

std::string B(std::size_t n) { return std::string(n, ' '); }

struct State {
  std::uint8_t depth = 0;
  bool in_record = false;
  bool in_declarations = false;
};

class NestingTest : public ::testing::Test {
 protected:
  NestingTest() {
    settings.case_mode = CaseMode::kUnchanged;
    settings.indent = true;
    settings.compact = false;
  }

  std::string Translate(const std::string& line) {
    line_state.line = line;
    TransformLine(line_state);
    return line_state.line;
  }

  void SetState(const State& s) {
    line_state.nesting.depth = s.depth;
    line_state.nesting.in_record = s.in_record;
    line_state.nesting.in_declarations = s.in_declarations;
  }

  void Expect(const State& s) {
    EXPECT_EQ(int{line_state.nesting.depth}, int{s.depth});
    EXPECT_EQ(line_state.nesting.in_record, s.in_record);
    EXPECT_EQ(line_state.nesting.in_declarations, s.in_declarations);
  }

  Settings settings;
  dictionary::Dictionary dictionary{800};
  LineState line_state{settings, dictionary};
};

// One line of a worked example: the blanks it leaves with and the state after.
struct ExampleLine {
  std::string input;
  std::size_t blanks;
  State after;
};

// Runs the lines in order from a fresh state, each once with the given input
// indentation in front of it; the text behind the new blanks is unchanged.
void RunExample(const std::vector<ExampleLine>& example,
                std::size_t input_indent) {
  Settings settings;
  settings.case_mode = CaseMode::kUnchanged;
  settings.compact = false;
  dictionary::Dictionary dictionary(800);
  LineState line_state(settings, dictionary);
  for (std::size_t i = 0; i < example.size(); ++i) {
    const ExampleLine& b = example[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + b.input +
                 ", input indentation " + std::to_string(input_indent));
    line_state.line = B(input_indent) + b.input;
    TransformLine(line_state);
    EXPECT_EQ(line_state.line, B(b.blanks) + b.input);
    EXPECT_EQ(int{line_state.nesting.depth}, int{b.after.depth});
    EXPECT_EQ(line_state.nesting.in_record, b.after.in_record);
    EXPECT_EQ(line_state.nesting.in_declarations, b.after.in_declarations);
  }
}

constexpr std::size_t kInputIndents[] = {0, 1, 7, 30};

TEST(NestingExample, RoutineWithDeclarationSection) {
  const std::vector<ExampleLine> example = {
      {"PROCEDURE Show;", 0, {0, false, false}},
      {"VAR", 0, {3, false, true}},
      {"I: INTEGER;", 6, {3, false, true}},
      {"BEGIN", 0, {1, false, false}},
      {"FOR I := 1 TO 10 DO", 2, {1, false, false}},
      {"BEGIN", 2, {2, false, false}},
      {"WRITELN(I);", 4, {2, false, false}},
      {"END;", 2, {1, false, false}},
      {"END;", 0, {0, false, false}},
  };
  for (std::size_t e : kInputIndents) RunExample(example, e);
}

TEST(NestingExample, TypeSectionWithRecordAndClass) {
  const std::vector<ExampleLine> example = {
      {"TYPE", 0, {1, false, false}},
      {"TPoint = RECORD", 2, {2, true, false}},
      {"X, Y: INTEGER;", 4, {2, true, false}},
      {"END;", 2, {1, false, false}},
      {"TList = CLASS(TObject)", 2, {2, true, false}},
      {"PRIVATE", 2, {2, true, false}},
      {"FCount: INTEGER;", 4, {2, true, false}},
      {"PUBLIC", 2, {2, true, false}},
      {"PROCEDURE Clear;", 4, {2, true, false}},
      {"END;", 2, {1, false, false}},
  };
  for (std::size_t e : kInputIndents) RunExample(example, e);
}

TEST(NestingExample, Statements) {
  const std::vector<ExampleLine> example = {
      {"BEGIN", 0, {1}},    {"IF A THEN BEGIN", 2, {2}},
      {"B;", 4, {2}},       {"END ELSE BEGIN", 4, {2}},
      {"C;", 4, {2}},       {"END;", 2, {1}},
      {"REPEAT", 2, {2}},   {"D;", 4, {2}},
      {"UNTIL E;", 2, {1}}, {"TRY", 2, {2}},
      {"F;", 4, {2}},       {"FINALLY", 2, {2}},
      {"G;", 4, {2}},       {"END;", 2, {1}},
      {"END.", 0, {0}},
  };
  for (std::size_t e : kInputIndents) RunExample(example, e);
}

// Lines inside a brace comment keep their own indentation; the last line of
// the comment, whose closing brace is program text, is re-indented, its
// masked leading blanks included.
TEST_F(NestingTest, BraceCommentsExample) {
  struct Case {
    std::string input, output;
    std::uint8_t depth;
  };
  const Case cases[] = {
      {"BEGIN", "BEGIN", 1},
      {"{ first line of a", "{ first line of a", 1},
      {B(6) + "middle line", B(6) + "middle line", 1},
      {B(3) + "last line }", B(2) + "last line }", 1},
      {"X := 1; { BEGIN }", B(2) + "X := 1; { BEGIN }", 1},
      {"END.", "END.", 0},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.input);
    EXPECT_EQ(Translate(f.input), f.output);
    EXPECT_EQ(int{line_state.nesting.depth}, int{f.depth});
  }
}

// A single line from a given state: what it is written as, and the state it
// leaves behind.
struct SingleCase {
  std::string input;
  State before;
  std::string output;
  State after;
};

class NestingSingle : public NestingTest {
 protected:
  void ExpectCase(const std::vector<SingleCase>& cases) {
    for (const SingleCase& f : cases) {
      SCOPED_TRACE("\"" + f.input + "\" at depth " +
                   std::to_string(f.before.depth));
      SetState(f.before);
      EXPECT_EQ(Translate(f.input), f.output);
      Expect(f.after);
    }
  }
};

TEST_F(NestingSingle, KeywordsCountOnlyAsWholeWords) {
  ExpectCase({
      {"BEGINNER;", {0}, "BEGINNER;", {0}},
      {"FRIEND;", {1}, "  FRIEND;", {1}},
      {"END_X := 1;", {1}, "  END_X := 1;", {1}},
      {"_END := 1;", {1}, "  _END := 1;", {1}},
      {"BEGIN_END;", {1}, "  BEGIN_END;", {1}},
      {"REPEAT2;", {1}, "  REPEAT2;", {1}},
      {"END.", {1}, "END.", {0}},
      {"END;", {2}, "  END;", {1}},
      {"X:=(END)", {2}, "  X:=(END)", {1}},
      // The counting passes over an occurrence inside a longer word and goes
      // on to the next one.
      {"BEGINNER := 1; BEGIN", {0}, "BEGINNER := 1; BEGIN", {1}},
      {"ENDE := FRIEND; END;", {2}, "  ENDE := FRIEND; END;", {1}},
      {"CASE X OF", {1}, "  CASE X OF", {2}},
      {"ASM", {1}, "  ASM", {2}},
      {"INITIALIZATION", {0}, "INITIALIZATION", {1}},
  });
}

// The lookup of a test takes only the first occurrence of each entry: when
// that one lies inside a longer word, the entry does not match on the line.
TEST_F(NestingSingle, LookupTakesTheFirstOccurrenceOnly) {
  ExpectCase({
      {"TList = CLASS(TObject)", {1}, "  TList = CLASS(TObject)", {2, true}},
      {"TNotify = PROCEDURE OF OBJECT;",
       {1},
       "  TNotify = PROCEDURE OF OBJECT;",
       {2, true}},
      {"OBJECTS := OBJECT;", {1}, "  OBJECTS := OBJECT;", {1}},
      // Not taken for the end of the VAR section, yet counted.
      {"BEGINNING; BEGIN",
       {3, false, true},
       B(6) + "BEGINNING; BEGIN",
       {4, false, true}},
  });
}

TEST_F(NestingSingle, CommentsAndStrings) {
  ExpectCase({
      // Keywords in comments of every form and in strings do not count.
      {"X; (* BEGIN *)", {1}, "  X; (* BEGIN *)", {1}},
      {"X; // END", {2}, "    X; // END", {2}},
      {"X; { END }", {2}, "    X; { END }", {2}},
      // A line of a // comment shows nothing: untouched.
      {"// END", {2}, "// END", {2}},
      {"      // END", {2}, "      // END", {2}},
      {"S := 'BEGIN';", {1}, "  S := 'BEGIN';", {1}},
      {"S := 'it''s END';", {1}, "  S := 'it''s END';", {1}},
      // A whole brace or (* *) comment is re-indented: its closing
      // delimiter is plain.
      {"{ END }", {1}, "  { END }", {1}},
      {"(* END *)", {1}, "  (* END *)", {1}},
      {"END(* x *)", {1}, "END(* x *)", {0}},
      {"END{ x }", {1}, "END{ x }", {0}},
      // Nothing visible: untouched.
      {B(5), {2}, B(5), {2}},
      {"\t", {2}, "\t", {2}},
  });
}

TEST_F(NestingTest, LinesInsideOpenCommentsAreLeftAlone) {
  line_state.nesting.depth = 3;
  EXPECT_EQ(Translate("{ BEGIN"), "{ BEGIN");
  EXPECT_EQ(Translate("   END BEGIN END"), "   END BEGIN END");
  EXPECT_EQ(int{line_state.nesting.depth}, 3);
  EXPECT_EQ(Translate("       END }"), B(6) + "END }");
  EXPECT_EQ(int{line_state.nesting.depth}, 3);
  // Code commented out with (* *) over several lines.
  EXPECT_EQ(Translate(" (* PROCEDURE Old;"), " (* PROCEDURE Old;");
  EXPECT_EQ(Translate("BEGIN"), "BEGIN");
  EXPECT_EQ(Translate("   CASE X OF END;"), "   CASE X OF END;");
  EXPECT_EQ(Translate("END; *)"), B(6) + "END; *)");
  EXPECT_EQ(int{line_state.nesting.depth}, 3);
  EXPECT_FALSE(line_state.nesting.in_record);
}

// Below 0 the 8-bit depth wraps to a value above 60 and starts again from 0;
// so does a depth that would rise above 60.
TEST_F(NestingSingle, DepthOutsideZeroToSixtyStartsAgain) {
  std::string sixty_one;
  for (int i = 0; i < 61; ++i) sixty_one += "BEGIN ";
  ExpectCase({
      {"END;", {0}, "END;", {0}},
      {"END END", {1}, "END END", {0}},
      {"END END BEGIN BEGIN", {0}, "END END BEGIN BEGIN", {0}},
      {"UNTIL X; END;", {1}, "UNTIL X; END;", {0}},
      {"BEGIN", {59}, B(79) + "BEGIN", {60}},
      {"BEGIN", {60}, "BEGIN", {0}},
      {sixty_one, {0}, sixty_one, {0}},
  });
}

// A line longer than 255 characters is kept whole; its count must not wrap
// round to a depth that looks plausible (256 + 3 BEGINs from depth 0 would
// give 3 in eight bits).
TEST_F(NestingSingle, LongLinesCountWithoutWrapping) {
  std::string many;
  for (int i = 0; i < 259; ++i) many += "BEGIN ";
  std::string many_ends;
  for (int i = 0; i < 259; ++i) many_ends += "END ";
  ExpectCase({
      {many, {0}, many, {0}},
      {many_ends, {2}, many_ends, {0}},
  });
}

TEST_F(NestingSingle, IndentationIsTwoBlanksALevelAtMost79) {
  ExpectCase({
      {"X;", {1}, "  X;", {1}},
      {"X;", {38}, B(76) + "X;", {38}},
      {"X;", {39}, B(78) + "X;", {39}},
      {"X;", {40}, B(79) + "X;", {40}},
      {"X;", {41}, B(79) + "X;", {41}},
      {"X;", {60}, B(79) + "X;", {60}},
      // Old blanks go, tabs stay behind the new blanks.
      {B(9) + "X;", {1}, "  X;", {1}},
      {"\t\tX;", {1}, "  \t\tX;", {1}},
      {"  \t X;", {2}, "    \t X;", {2}},
  });
}

TEST_F(NestingSingle, LongLineKeepsAllOfItsText) {
  const std::string long_line = "X := " + std::string(245, 'A') + ";";
  ASSERT_EQ(long_line.size(), 251u);
  ExpectCase({{long_line, {45}, B(79) + long_line, {45}}});
}

TEST_F(NestingSingle, DeclarationSections) {
  ExpectCase({
      {"VAR", {5}, "VAR", {3, false, true}},
      {"CONST", {0}, "CONST", {3, false, true}},
      {"LABEL 10;", {0}, "LABEL 10;", {3, false, true}},
      {"TYPE", {3, false, true}, "TYPE", {1, false, false}},
      {"BEGIN", {3, false, true}, "BEGIN", {1, false, false}},
      {"FUNCTION F: INTEGER;",
       {3, false, true},
       "FUNCTION F: INTEGER;",
       {0, false, false}},
      {"PROCEDURE P; VAR",
       {3, false, true},
       "PROCEDURE P; VAR",
       {3, false, true}},
      // Without an open VAR section a routine heading is an ordinary line.
      {"PROCEDURE Show;", {1}, "  PROCEDURE Show;", {1}},
  });
}

TEST_F(NestingSingle, RecordSections) {
  ExpectCase({
      {"R = RECORD", {1}, "  R = RECORD", {2, true}},
      {"PRIVATE", {0}, "  PRIVATE", {2, true}},
      // PROTECTED and PUBLISHED are settled before the record test.
      {"PROTECTED", {2, true}, "PROTECTED", {0, true}},
      {"PUBLISHED", {1}, "PUBLISHED", {0}},
      {"USES Crt;", {4}, "USES Crt;", {0}},
      {"IMPLEMENTATION", {2, true}, "IMPLEMENTATION", {0, true}},
      // Any "END;" closes the record, also the tail of a longer word.
      {"LIST.APPEND;", {2, true}, "  LIST.APPEND;", {1}},
      {"END;", {2, true}, "  END;", {1}},
      {"X: RECORD A: INTEGER; END;",
       {2, true},
       "  X: RECORD A: INTEGER; END;",
       {1}},
      // Without an open record, "END;" inside a word is not an END.
      {"LIST.APPEND;", {2}, "    LIST.APPEND;", {2}},
  });
}

TEST_F(NestingSingle, FinallyAndExceptStandOneLevelOut) {
  ExpectCase({
      {"FINALLY", {0}, "FINALLY", {0}},
      {"FINALLY", {2}, "  FINALLY", {2}},
      {"EXCEPT", {3}, "    EXCEPT", {3}},
      {"EXCEPT END;", {3}, "    EXCEPT END;", {3}},
  });
}

TEST_F(NestingTest, StageOffLeavesIndentationAndDepth) {
  settings.indent = false;
  line_state.nesting.depth = 2;
  EXPECT_EQ(Translate("   BEGIN"), "   BEGIN");
  EXPECT_EQ(int{line_state.nesting.depth}, 2);
}

}  // namespace

}  // namespace engine
