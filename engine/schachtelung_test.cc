// Nesting and indentation, run through the whole line pipeline with the case
// left as typed, no blank compaction and an empty dictionary, so that only
// the masking and this stage change a line.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "engine/engine.h"

namespace {

std::string B(std::size_t n) { return std::string(n, ' '); }

struct Zustand {
  std::uint8_t Tiefe = 0;
  bool Recflag = false;
  bool Varrueck = false;
};

class SchachtelungTest : public ::testing::Test {
 protected:
  SchachtelungTest() {
    einst.Bearbeit = 'U';
    einst.Schachtelflag = true;
    einst.Optimize = false;
  }

  std::string Uebersetze(const std::string& Zeile) {
    z.Zeile = Zeile;
    Zeile_Transformieren(z);
    return z.Zeile;
  }

  void Setze(const Zustand& s) {
    z.S_Tiefe = s.Tiefe;
    z.Recflag = s.Recflag;
    z.Varrueck = s.Varrueck;
  }

  void Erwarte(const Zustand& s) {
    EXPECT_EQ(int{z.S_Tiefe}, int{s.Tiefe});
    EXPECT_EQ(z.Recflag, s.Recflag);
    EXPECT_EQ(z.Varrueck, s.Varrueck);
  }

  Einstellungen einst;
  Woerterbuch wb{800};
  Zeilenzustand z{einst, wb};
};

// One line of a worked example: the blanks it leaves with and the state after.
struct Beispielzeile {
  std::string Eingabe;
  std::size_t Blanks;
  Zustand Danach;
};

// Runs the lines in order from a fresh state, each once with the given input
// indentation in front of it; the text behind the new blanks is unchanged.
void Fahre_Beispiel(const std::vector<Beispielzeile>& Beispiel,
                    std::size_t Eingabeeinzug) {
  Einstellungen einst;
  einst.Bearbeit = 'U';
  einst.Optimize = false;
  Woerterbuch wb(800);
  Zeilenzustand z(einst, wb);
  for (std::size_t i = 0; i < Beispiel.size(); ++i) {
    const Beispielzeile& b = Beispiel[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + b.Eingabe +
                 ", input indentation " + std::to_string(Eingabeeinzug));
    z.Zeile = B(Eingabeeinzug) + b.Eingabe;
    Zeile_Transformieren(z);
    EXPECT_EQ(z.Zeile, B(b.Blanks) + b.Eingabe);
    EXPECT_EQ(int{z.S_Tiefe}, int{b.Danach.Tiefe});
    EXPECT_EQ(z.Recflag, b.Danach.Recflag);
    EXPECT_EQ(z.Varrueck, b.Danach.Varrueck);
  }
}

constexpr std::size_t kEingabeeinzuege[] = {0, 1, 7, 30};

TEST(SchachtelungBeispiel, RoutineWithDeclarationSection) {
  const std::vector<Beispielzeile> Beispiel = {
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
  for (std::size_t e : kEingabeeinzuege) Fahre_Beispiel(Beispiel, e);
}

TEST(SchachtelungBeispiel, TypeSectionWithRecordAndClass) {
  const std::vector<Beispielzeile> Beispiel = {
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
  for (std::size_t e : kEingabeeinzuege) Fahre_Beispiel(Beispiel, e);
}

TEST(SchachtelungBeispiel, Statements) {
  const std::vector<Beispielzeile> Beispiel = {
      {"BEGIN", 0, {1}},          {"IF A THEN BEGIN", 2, {2}},
      {"B;", 4, {2}},             {"END ELSE BEGIN", 4, {2}},
      {"C;", 4, {2}},             {"END;", 2, {1}},
      {"REPEAT", 2, {2}},         {"D;", 4, {2}},
      {"UNTIL E;", 2, {1}},       {"TRY", 2, {2}},
      {"F;", 4, {2}},             {"FINALLY", 2, {2}},
      {"G;", 4, {2}},             {"END;", 2, {1}},
      {"END.", 0, {0}},
  };
  for (std::size_t e : kEingabeeinzuege) Fahre_Beispiel(Beispiel, e);
}

// Lines inside a brace comment keep their own indentation; the last line of
// the comment, whose closing brace is program text, is re-indented, its
// masked leading blanks included.
TEST_F(SchachtelungTest, BraceCommentsExample) {
  struct Fall {
    std::string Eingabe, Ausgabe;
    std::uint8_t Tiefe;
  };
  const Fall Faelle[] = {
      {"BEGIN", "BEGIN", 1},
      {"{ first line of a", "{ first line of a", 1},
      {B(6) + "middle line", B(6) + "middle line", 1},
      {B(3) + "last line }", B(2) + "last line }", 1},
      {"X := 1; { BEGIN }", B(2) + "X := 1; { BEGIN }", 1},
      {"END.", "END.", 0},
  };
  for (const Fall& f : Faelle) {
    SCOPED_TRACE(f.Eingabe);
    EXPECT_EQ(Uebersetze(f.Eingabe), f.Ausgabe);
    EXPECT_EQ(int{z.S_Tiefe}, int{f.Tiefe});
  }
}

// A single line from a given state: what it is written as, and the state it
// leaves behind.
struct Einzelfall {
  std::string Eingabe;
  Zustand Vorher;
  std::string Ausgabe;
  Zustand Danach;
};

class SchachtelungEinzeln : public SchachtelungTest {
 protected:
  void Pruefe(const std::vector<Einzelfall>& Faelle) {
    for (const Einzelfall& f : Faelle) {
      SCOPED_TRACE("\"" + f.Eingabe + "\" at depth " +
                   std::to_string(f.Vorher.Tiefe));
      Setze(f.Vorher);
      EXPECT_EQ(Uebersetze(f.Eingabe), f.Ausgabe);
      Erwarte(f.Danach);
    }
  }
};

TEST_F(SchachtelungEinzeln, KeywordsCountOnlyAsWholeWords) {
  Pruefe({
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
TEST_F(SchachtelungEinzeln, LookupTakesTheFirstOccurrenceOnly) {
  Pruefe({
      {"TList = CLASS(TObject)", {1}, "  TList = CLASS(TObject)", {2, true}},
      {"TNotify = PROCEDURE OF OBJECT;", {1},
       "  TNotify = PROCEDURE OF OBJECT;", {2, true}},
      {"OBJECTS := OBJECT;", {1}, "  OBJECTS := OBJECT;", {1}},
      // Not taken for the end of the VAR section, yet counted.
      {"BEGINNING; BEGIN", {3, false, true}, B(6) + "BEGINNING; BEGIN",
       {4, false, true}},
  });
}

TEST_F(SchachtelungEinzeln, CommentsAndStrings) {
  Pruefe({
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

TEST_F(SchachtelungTest, LinesInsideOpenCommentsAreLeftAlone) {
  z.S_Tiefe = 3;
  EXPECT_EQ(Uebersetze("{ BEGIN"), "{ BEGIN");
  EXPECT_EQ(Uebersetze("   END BEGIN END"), "   END BEGIN END");
  EXPECT_EQ(int{z.S_Tiefe}, 3);
  EXPECT_EQ(Uebersetze("       END }"), B(6) + "END }");
  EXPECT_EQ(int{z.S_Tiefe}, 3);
  // Code commented out with (* *) over several lines.
  EXPECT_EQ(Uebersetze(" (* PROCEDURE Old;"), " (* PROCEDURE Old;");
  EXPECT_EQ(Uebersetze("BEGIN"), "BEGIN");
  EXPECT_EQ(Uebersetze("   CASE X OF END;"), "   CASE X OF END;");
  EXPECT_EQ(Uebersetze("END; *)"), B(6) + "END; *)");
  EXPECT_EQ(int{z.S_Tiefe}, 3);
  EXPECT_FALSE(z.Recflag);
}

// Below 0 the 8-bit depth wraps to a value above 60 and starts again from 0;
// so does a depth that would rise above 60.
TEST_F(SchachtelungEinzeln, DepthOutsideZeroToSixtyStartsAgain) {
  std::string Einundsechzig;
  for (int i = 0; i < 61; ++i) Einundsechzig += "BEGIN ";
  Pruefe({
      {"END;", {0}, "END;", {0}},
      {"END END", {1}, "END END", {0}},
      {"END END BEGIN BEGIN", {0}, "END END BEGIN BEGIN", {0}},
      {"UNTIL X; END;", {1}, "UNTIL X; END;", {0}},
      {"BEGIN", {59}, B(79) + "BEGIN", {60}},
      {"BEGIN", {60}, "BEGIN", {0}},
      {Einundsechzig, {0}, Einundsechzig, {0}},
  });
}

// A line longer than 255 characters is kept whole; its count must not wrap
// round to a depth that looks plausible (256 + 3 BEGINs from depth 0 would
// give 3 in eight bits).
TEST_F(SchachtelungEinzeln, LongLinesCountWithoutWrapping) {
  std::string Viele;
  for (int i = 0; i < 259; ++i) Viele += "BEGIN ";
  std::string VieleEnden;
  for (int i = 0; i < 259; ++i) VieleEnden += "END ";
  Pruefe({
      {Viele, {0}, Viele, {0}},
      {VieleEnden, {2}, VieleEnden, {0}},
  });
}

TEST_F(SchachtelungEinzeln, IndentationIsTwoBlanksALevelAtMost79) {
  Pruefe({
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

TEST_F(SchachtelungEinzeln, LongLineKeepsAllOfItsText) {
  const std::string Lang = "X := " + std::string(245, 'A') + ";";
  ASSERT_EQ(Lang.size(), 251u);
  Pruefe({{Lang, {45}, B(79) + Lang, {45}}});
}

TEST_F(SchachtelungEinzeln, DeclarationSections) {
  Pruefe({
      {"VAR", {5}, "VAR", {3, false, true}},
      {"CONST", {0}, "CONST", {3, false, true}},
      {"LABEL 10;", {0}, "LABEL 10;", {3, false, true}},
      {"TYPE", {3, false, true}, "TYPE", {1, false, false}},
      {"BEGIN", {3, false, true}, "BEGIN", {1, false, false}},
      {"FUNCTION F: INTEGER;", {3, false, true}, "FUNCTION F: INTEGER;",
       {0, false, false}},
      {"PROCEDURE P; VAR", {3, false, true}, "PROCEDURE P; VAR",
       {3, false, true}},
      // Without an open VAR section a routine heading is an ordinary line.
      {"PROCEDURE Show;", {1}, "  PROCEDURE Show;", {1}},
  });
}

TEST_F(SchachtelungEinzeln, RecordSections) {
  Pruefe({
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
      {"X: RECORD A: INTEGER; END;", {2, true}, "  X: RECORD A: INTEGER; END;",
       {1}},
      // Without an open record, "END;" inside a word is not an END.
      {"LIST.APPEND;", {2}, "    LIST.APPEND;", {2}},
  });
}

TEST_F(SchachtelungEinzeln, FinallyAndExceptStandOneLevelOut) {
  Pruefe({
      {"FINALLY", {0}, "FINALLY", {0}},
      {"FINALLY", {2}, "  FINALLY", {2}},
      {"EXCEPT", {3}, "    EXCEPT", {3}},
      {"EXCEPT END;", {3}, "    EXCEPT END;", {3}},
  });
}

TEST_F(SchachtelungTest, StageOffLeavesIndentationAndDepth) {
  einst.Schachtelflag = false;
  z.S_Tiefe = 2;
  EXPECT_EQ(Uebersetze("   BEGIN"), "   BEGIN");
  EXPECT_EQ(int{z.S_Tiefe}, 2);
}

}  // namespace
