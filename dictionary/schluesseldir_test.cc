#include "dictionary/schluesseldir.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary/woerterbuch.h"
#include "platform/dos_files.h"
#include "platform/scratch_dir_test_util.h"

namespace {

// Drive C with C:\TP\PROGRAMM current and C:\tp\daten; drive A with its own
// current directory A:\SUB.
class Schluesseldir_Test : public dos::testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    MakeDir("c/TP/PROGRAMM");
    MakeDir("c/tp/daten");
    MakeDir("a/SUB");
    MapDrive('C', "c");
    MapDrive('A', "a");
    ASSERT_EQ(dos::ChDir("A:\\SUB"), dos::kOk);
    ASSERT_EQ(dos::ChDir("C:\\TP\\PROGRAMM"), dos::kOk);
  }

  // The current directory of drive A, seen without changing anything.
  std::string Verzeichnis_Von_A() {
    const std::string bisher = dos::GetDir();
    EXPECT_EQ(dos::ChDir("A:"), dos::kOk);
    const std::string a = dos::GetDir();
    EXPECT_EQ(dos::ChDir(bisher), dos::kOk);
    return a;
  }
};

TEST_F(Schluesseldir_Test, IsAFullPathWithoutTrailingBackslash) {
  struct Fall {
    const char* name;
    const char* verzeichnis;
  };
  const Fall faelle[] = {
      {"C:\\tp\\daten\\tp.key", "C:\\tp\\daten"},
      {"tp.key", "C:\\TP\\PROGRAMM"},
      {"C:\\TP.KEY", "C:"},
      {"\\TP.KEY", "C:"},
      {"\\tp\\daten\\x.key", "C:\\tp\\daten"},
      {"SUB\\X.KEY", "C:\\TP\\PROGRAMM\\SUB"},
      {"..\\X.KEY", "C:\\TP\\PROGRAMM\\.."},
      {"daten/tp.key", "C:\\TP\\PROGRAMM\\daten"},
      {"A:NAME.KEY", "A:\\SUB"},
      {"a:DEEP\\NAME.KEY", "A:\\SUB\\DEEP"},
      {"a:\\NAME.KEY", "a:"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Schluesselverzeichnis(f.name).str(), f.verzeichnis) << f.name;
    EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM") << f.name;
  }
  EXPECT_EQ(Verzeichnis_Von_A(), "A:\\SUB");
}

TEST_F(Schluesseldir_Test, ARootGivesTheDriveAlone) {
  ASSERT_EQ(dos::ChDir("A:\\"), dos::kOk);
  ASSERT_EQ(dos::ChDir("C:\\"), dos::kOk);
  EXPECT_EQ(Schluesselverzeichnis("tp.key").str(), "C:");
  EXPECT_EQ(Schluesselverzeichnis("A:X.KEY").str(), "A:");
  EXPECT_EQ(Schluesselverzeichnis("SUB\\X.KEY").str(), "C:\\SUB");
  EXPECT_EQ(Schluesselverzeichnis("A:SUB\\X.KEY").str(), "A:\\SUB");
  EXPECT_EQ(dos::GetDir(), "C:\\");
}

// Drive A cannot be asked for its directory without leaving a current
// directory that no drive holds, so the drive stands alone.
TEST_F(Schluesseldir_Test, ADriveNamedWhileNoDriveIsCurrentStandsAlone) {
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  const std::string bisher = dos::GetDir();
  EXPECT_EQ(Schluesselverzeichnis("A:X.KEY").str(), "A:");
  EXPECT_EQ(Schluesselverzeichnis("A:SUB\\X.KEY").str(), "A:SUB");
  EXPECT_EQ(dos::GetDir(), bisher);
}

TEST_F(Schluesseldir_Test, SetByALoadThatNamesTheFileItWritesBack) {
  WriteBytes("c/tp/daten/tp.key", "b\r\na\r\n");
  Woerterbuch wb(1000);
  bool geladen = false;
  Str80 schluesseldir;
  ASSERT_EQ(Lese_Schluessel(wb, "C:\\tp\\daten\\tp.key", geladen, &schluesseldir),
            Ladeergebnis::kGelesen);
  EXPECT_EQ(schluesseldir.str(), "C:\\tp\\daten");
  EXPECT_EQ(ReadBytes("c/tp/daten/tp.key"), "a\r\nb\r\n");
  EXPECT_FALSE(Exists("c/TP/PROGRAMM/tp.key"));
  // Appending the standard name gives the same file again.
  EXPECT_EQ(Lese_Schluessel(wb, schluesseldir.str() + "\\TP.KEY", geladen),
            Ladeergebnis::kGelesen);
}

}  // namespace
