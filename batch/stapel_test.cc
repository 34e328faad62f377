#include "batch/stapel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/dos_error.h"
#include "tests/test_dir.h"

namespace {

// Settings under which the pass changes no character of a line: case mode U,
// no nesting, no compaction, no umlaut conversion, an empty dictionary.
Einstellungen Unveraendert() {
  Einstellungen e;
  e.Bearbeit = 'U';
  e.Schachtelflag = false;
  return e;
}

class StapelTest : public ::testing::Test {
 protected:
  void TearDown() override { dos::SetFaultHook(nullptr); }
  TestDir dir;
  Einstellungen einst = Unveraendert();
  Woerterbuch wb{800};
};

TEST_F(StapelTest, UnchangedLinesKeepEveryCharacterAndEndInCrLf) {
  struct Fall {
    const char* name;
    std::string ein;
    std::string aus;
  };
  const std::string lang(1000, 'x');
  const Fall faelle[] = {
      {"crlf", "a := 1;\r\n  b\r\n", "a := 1;\r\n  b\r\n"},
      {"cr", "a\rb\r", "a\r\nb\r\n"},
      {"lf", "a\nb\n", "a\r\nb\r\n"},
      {"crcrlf", "a\r\r\nb", "a\r\n\r\nb\r\n"},
      {"noend", "a\r\nlast", "a\r\nlast\r\n"},
      {"ctrlzend", "a\r\n\x1A", "a\r\n"},
      {"ctrlzs", "a\r\n\x1A\x1A\x1A", "a\r\n"},
      {"ctrlzmid", "a\r\nb\x1Arest\r\n", "a\r\nb\r\n\x1Arest\r\n"},
      {"empty", "", ""},
      {"emptylines", "\r\n\r\nx\r\n", "\r\n\r\nx\r\n"},
      {"long", lang + "\r\n", lang + "\r\n"},
      {"bytes", std::string("\x84\x00\x1B\xFF'\xE1'{\x94}\r\n", 12),
       std::string("\x84\x00\x1B\xFF'\xE1'{\x94}\r\n", 12)},
  };
  for (const Fall& f : faelle) {
    const std::string name = std::string(f.name) + ".PAS";
    dir.Put(name, f.ein);
    Bearbeite_Datei(name, einst, wb);
    EXPECT_EQ(dir.Get(name), f.aus) << f.name;
    EXPECT_FALSE(dir.Exists("TEMP.PAS")) << f.name;
  }
}

TEST_F(StapelTest, ShowsNameAndLineCount) {
  std::string text;
  for (int i = 0; i < 42; ++i) text += "x\r\n";
  dir.Put("DEMO.PAS", text);
  dir.Put("B.INC", "");
  Stapellauf(einst, wb);
  EXPECT_EQ(crt::ScreenRow(1).substr(0, 31), "Bearbeite : B.INC     0 Zeilen ");
  EXPECT_EQ(crt::ScreenRow(2).substr(0, 34),
            "Bearbeite : DEMO.PAS    42 Zeilen ");
}

TEST_F(StapelTest, StopsAfterEndDotAndKeepsTheRest) {
  einst.Bearbeit = 'G';
  dir.Put("A.PAS", "x\r\nend.\r\nnot read\r\n\x1A");
  Bearbeite_Datei("A.PAS", einst, wb);
  EXPECT_EQ(dir.Get("A.PAS"), "X\r\nEND.\r\nnot read\r\n\x1A");
}

TEST_F(StapelTest, IncBeforePasHiddenSkippedNamesKept) {
  dir.Put("A.PAS", "a\n");
  dir.Put("B.INC", "b\n");
  dir.Put("longname_lower.pas", "c\n");
  dir.Put(".HIDDEN.PAS", "h\n");
  dir.Put("NOTES.TXT", "t\n");
  const std::vector<std::string> namen = Suche_Dateien();
  ASSERT_EQ(namen.size(), 3u);
  EXPECT_EQ(namen[0], "B.INC");
  Stapellauf(einst, wb);
  EXPECT_EQ(dir.Get("longname_lower.pas"), "c\r\n");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  EXPECT_EQ(dir.Get(".HIDDEN.PAS"), "h\n");
  EXPECT_EQ(dir.Get("NOTES.TXT"), "t\n");
}

TEST_F(StapelTest, KeepsPermissionBits) {
  dir.Put("A.PAS", "a\n");
  dir.Chmod("A.PAS", 0640);
  Stapellauf(einst, wb);
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  EXPECT_EQ(dir.Mode("A.PAS"), 0640u);
}

TEST_F(StapelTest, ManyFilesAreAllProcessed) {
  const auto name = [](int i) {
    return std::string("F").append(std::to_string(i)).append(".PAS");
  };
  for (int i = 0; i < 520; ++i) dir.Put(name(i), "x\n");
  Stapellauf(einst, wb);
  for (int i = 0; i < 520; ++i) {
    ASSERT_EQ(dir.Get(name(i)), "x\r\n") << i;
  }
}

using StapelDeathTest = StapelTest;

TEST_F(StapelDeathTest, ReadOnlyInputFailsAtTheEraseWithNewTextInTemp) {
  dir.Put("A.PAS", "a\n");
  dir.Chmod("A.PAS", 0444);
  EXPECT_EXIT(Stapellauf(einst, wb), ::testing::ExitedWithCode(5),
              "Runtime error 5 at ");
  EXPECT_EQ(dir.Get("A.PAS"), "a\n");
  EXPECT_EQ(dir.Get("TEMP.PAS"), "a\r\n");
}

TEST_F(StapelDeathTest, ExistingTempIsNeverEmptied) {
  dir.Put("A.PAS", "a\n");
  dir.Put("TEMP.PAS", "only copy\r\n");
  EXPECT_EXIT(Stapellauf(einst, wb), ::testing::ExitedWithCode(80),
              "Runtime error 80 at ");
  EXPECT_EQ(dir.Get("A.PAS"), "a\n");
  EXPECT_EQ(dir.Get("TEMP.PAS"), "only copy\r\n");
}

TEST_F(StapelDeathTest, DiskFullLeavesTheInputUnchanged) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  dir.Put("A.PAS", text);
  EXPECT_EXIT(
      {
        int flushes = 0;
        dos::SetFaultHook([&](dos::Op op, std::string_view) {
          return op == dos::Op::kWrite && ++flushes > 2 ? dos::kDiskWrite : 0;
        });
        Stapellauf(einst, wb);
      },
      ::testing::ExitedWithCode(101), "Runtime error 101 at ");
  EXPECT_EQ(dir.Get("A.PAS"), text);
}

TEST_F(StapelDeathTest, FailedRenameLeavesTheNewTextInTemp) {
  dir.Put("A.PAS", "a\n");
  EXPECT_EXIT(
      {
        dos::SetFaultHook([](dos::Op op, std::string_view) {
          return op == dos::Op::kRename ? dos::kAccessDenied : 0;
        });
        Stapellauf(einst, wb);
      },
      ::testing::ExitedWithCode(5), "Runtime error 5 at ");
  EXPECT_FALSE(dir.Exists("A.PAS"));
  EXPECT_EQ(dir.Get("TEMP.PAS"), "a\r\n");
}

TEST_F(StapelDeathTest, MissingInputChangesNothing) {
  EXPECT_EXIT(Bearbeite_Datei("GONE.PAS", einst, wb),
              ::testing::ExitedWithCode(2), "Runtime error 2 at ");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

}  // namespace
