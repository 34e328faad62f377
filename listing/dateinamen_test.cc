/*
 * Checks the file-name rules behind the listing: completing a typed name, deriving the listing's
 * name, dropping a trailing dot, building a full path and telling whether two names mean one file.
 * The first four tests are plain tables; the last three put directories or a file on disk first,
 * because their results depend on what is there.
 */
#include "listing/dateinamen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listing/laufwerk_test_util.h"

namespace {

TEST(DateinamenTest, SourceNameGetsPasOnlyWithoutDotAndAsFarAsTwelveAllow) {
  struct Fall {
    const char* eingabe;
    const char* name;
  };
  // The result is cut at twelve characters: nine letters and .PAS would make thirteen, so the S
  // goes, and eleven letters leave room for the dot alone. Byte 0x84 stays as it is while the
  // letters go to upper case.
  const Fall faelle[] = {
      {"demo", "DEMO.PAS"},
      {"demo.inc", "DEMO.INC"},
      {"demo.", "DEMO."},
      {"abcdefgh", "ABCDEFGH.PAS"},
      {"abcdefghi", "ABCDEFGHI.PA"},
      {"abcdefghijk", "ABCDEFGHIJK."},
      {"abcdefghijkl", "ABCDEFGHIJKL"},
      {"sub\\x", "SUB\\X.PAS"},
      {"\x84rger", "\x84RGER.PAS"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Quellname_Ergaenzen(Filename(f.eingabe)).view(), f.name)
        << f.eingabe;
  }
}

TEST(DateinamenTest, KeywordNameGetsKeyWithoutDotAndKeepsItsCase) {
  struct Fall {
    const char* eingabe;
    const char* name;
  };
  // The limit of twelve holds here too: abcdefghi.key would have thirteen characters and loses its
  // y.
  const Fall faelle[] = {
      {"mine", "mine.key"},
      {"Mine.Key", "Mine.Key"},
      {"x.", "x."},
      {"abcdefghi", "abcdefghi.ke"},
      {"abcdefghijkl", "abcdefghijkl"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Schluesselname_Ergaenzen(Filename(f.eingabe)).view(), f.name)
        << f.eingabe;
  }
}

TEST(DateinamenTest, ListingStandsNextToTheSourceUnderItsOwnName) {
  struct Fall {
    const char* quelle;
    const char* liste;
  };
  // The name is cut at the first dot behind the directory part, so X.Y.PAS gives X.TXT. No limit
  // of twelve applies: ABCDEFGHIJKL.TXT has sixteen characters.
  const Fall faelle[] = {
      {"DEMO.PAS", "DEMO.TXT"},
      {"DEMO", "DEMO.TXT"},
      {"X.Y.PAS", "X.TXT"},
      {"..\\X.Y.PAS", "..\\X.TXT"},
      {"SUB\\DEMO.PAS", "SUB\\DEMO.TXT"},
      {"A/B.PAS", "A/B.TXT"},
      {"C:DEMO.PAS", "C:DEMO.TXT"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL.TXT"},
      {"M\x81LL.PAS", "M\xC3\xBCLL.TXT"},  // typed in code page 437
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(Listenname(f.quelle), f.liste) << f.quelle;
}

TEST(DateinamenTest, TrailingDotMeansNoExtension) {
  struct Fall {
    const char* eingabe;
    const char* pfad;
  };
  const Fall faelle[] = {
      {"DEMO.", "DEMO"}, {"SUB\\X.", "SUB\\X"}, {"DEMO.PAS", "DEMO.PAS"},
      {"..", ".."},      {"..\\", "..\\"},      {".", "."},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(Dateipfad(f.eingabe), f.pfad) << f.eingabe;
}

TEST(DateinamenTest, FullPathNamesTheRealDirectoryAndLeavesTheCurrentOne) {
  LaufwerkC c;
  // The directory is lower case on disk, so SUB\DEMO.PAS must come out with sub, while NONE does
  // not exist and keeps its typed spelling.
  std::filesystem::create_directories(c.root.path() + "/TP/PROGRAMM/sub");
  struct Fall {
    const char* quelle;
    const char* pfad;
  };
  const Fall faelle[] = {
      {"DEMO.PAS", "C:\\TP\\PROGRAMM\\DEMO.PAS"},
      {"SUB\\DEMO.PAS", "C:\\TP\\PROGRAMM\\sub\\DEMO.PAS"},
      {"..\\X.PAS", "C:\\TP\\X.PAS"},
      {"\\X.PAS", "C:\\X.PAS"},
      {"C:\\X.PAS", "C:\\X.PAS"},
      {"C:X.PAS", "C:\\TP\\PROGRAMM\\X.PAS"},
      {"NONE\\X.PAS", "C:\\TP\\PROGRAMM\\NONE\\X.PAS"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Voller_Pfad(f.quelle), f.pfad) << f.quelle;
    // A changed current directory would also shift the relative names of the cases that follow.
    EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM") << f.quelle;
  }
}

TEST(DateinamenTest, FullPathOutsideTheDrivesIsAHostPath) {
  TestDir dir;
  std::filesystem::create_directories(dir.path() + "/sub");
  const std::string hier = dos::GetDir();
  ASSERT_EQ(hier.front(), '/');
  EXPECT_EQ(Voller_Pfad("DEMO.PAS"), hier + "/DEMO.PAS");
  EXPECT_EQ(Voller_Pfad("SUB\\DEMO.PAS"), hier + "/sub/DEMO.PAS");
  EXPECT_EQ(Voller_Pfad("NONE\\X.PAS"), hier + "/NONE/X.PAS");
  EXPECT_EQ(dos::GetDir(), hier);
}

TEST(DateinamenTest, SameFileWhateverTheCaseOfItsName) {
  TestDir dir;
  dir.Put("demo.txt", "x");
  // Only the lower-case demo.txt exists, so the upper-case spellings have to be matched to it.
  EXPECT_TRUE(Selbe_Datei("DEMO.TXT", "demo.txt"));
  EXPECT_TRUE(Selbe_Datei(".\\DEMO.TXT", "demo.txt"));
  EXPECT_FALSE(Selbe_Datei("DEMO.TXT", "DEMO.PAS"));
}

}  // namespace
