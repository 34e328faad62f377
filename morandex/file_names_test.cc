#include "morandex/file_names.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "runtime/errors.h"
#include "tests/drive_c.h"

namespace morandex {

namespace {

TEST(FileNamesTest, SourceNameGetsPasOnlyWithoutDotAndAsFarAsTwelveAllow) {
  struct Case {
    const char* input;
    const char* name;
  };
  const Case cases[] = {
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
  for (const Case& f : cases) {
    EXPECT_EQ(CompleteSourceName(text::Filename(f.input)).view(), f.name)
        << f.input;
  }
}

// A name from the command line: as long as it is, its extension as given,
// its directory part kept as it leads to the source.
TEST(FileNamesTest, ANamedSourceIsListedByItsOwnNameInCapitals) {
  struct Case {
    const char* named;
    const char* listed;
  };
  const Case cases[] = {
      {"kunden.pas", "KUNDEN.PAS"},
      {"kunden", "KUNDEN"},
      {"src/lib/Kunden.Pas", "src/lib/KUNDEN.PAS"},
      {"..\\sub\\a.b.inc", "..\\sub\\A.B.INC"},
      {"/home/Eva/langer-name.pas", "/home/Eva/LANGER-NAME.PAS"},
      {"M\xC3\xBCll/m\xC3\xBCll.pas", "M\x81ll/M\x81LL.PAS"},  // UTF-8 in
  };
  for (const Case& f : cases) {
    EXPECT_EQ(ListedName(f.named), f.listed) << f.named;
  }
}

TEST(FileNamesTest, KeywordNameGetsKeyWithoutDotAndKeepsItsCase) {
  struct Case {
    const char* input;
    const char* name;
  };
  const Case cases[] = {
      {"mine", "mine.key"},
      {"Mine.Key", "Mine.Key"},
      {"x.", "x."},
      {"abcdefghi", "abcdefghi.ke"},
      {"abcdefghijkl", "abcdefghijkl"},
  };
  for (const Case& f : cases) {
    EXPECT_EQ(CompleteKeywordName(text::Filename(f.input)).view(), f.name)
        << f.input;
  }
}

TEST(FileNamesTest, ListingStandsNextToTheSourceUnderItsOwnName) {
  struct Case {
    const char* source;
    const char* list;
  };
  const Case cases[] = {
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
  for (const Case& f : cases)
    EXPECT_EQ(ListingName(f.source), f.list) << f.source;
}

TEST(FileNamesTest, TrailingDotMeansNoExtension) {
  struct Case {
    const char* input;
    const char* path;
  };
  const Case cases[] = {
      {"DEMO.", "DEMO"}, {"SUB\\X.", "SUB\\X"}, {"DEMO.PAS", "DEMO.PAS"},
      {"..", ".."},      {"..\\", "..\\"},      {".", "."},
  };
  for (const Case& f : cases) EXPECT_EQ(FilePath(f.input), f.path) << f.input;
}

TEST(FileNamesTest, FullPathNamesTheRealDirectoryAndLeavesTheCurrentOne) {
  DriveC c;
  std::filesystem::create_directories(c.root.path() + "/TP/PROGRAMM/sub");
  struct Case {
    const char* source;
    const char* path;
  };
  const Case cases[] = {
      {"DEMO.PAS", "C:\\TP\\PROGRAMM\\DEMO.PAS"},
      {"SUB\\DEMO.PAS", "C:\\TP\\PROGRAMM\\sub\\DEMO.PAS"},
      {"..\\X.PAS", "C:\\TP\\X.PAS"},
      {"\\X.PAS", "C:\\X.PAS"},
      {"C:\\X.PAS", "C:\\X.PAS"},
      {"C:X.PAS", "C:\\TP\\PROGRAMM\\X.PAS"},
      {"NONE\\X.PAS", "C:\\TP\\PROGRAMM\\NONE\\X.PAS"},
  };
  for (const Case& f : cases) {
    EXPECT_EQ(FullPath(f.source), f.path) << f.source;
    EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM") << f.source;
  }
  // No directory is made current for it: the program's own thread finds
  // its directory where it was while another thread asks.
  std::atomic<bool> done{false};
  std::atomic<bool> wrong{false};
  std::thread asker([&] {
    for (int i = 0; i < 300; ++i) {
      wrong = wrong || FullPath("SUB\\DEMO.PAS") != cases[1].path;
    }
    done = true;
  });
  bool moved = false;
  while (!done) moved = moved || dos::GetDir() != "C:\\TP\\PROGRAMM";
  asker.join();
  EXPECT_FALSE(moved);
  EXPECT_FALSE(wrong);
}

TEST(FileNamesTest, FullPathOutsideTheDrivesIsAHostPath) {
  TestDir dir;
  std::filesystem::create_directories(dir.path() + "/sub");
  const std::string here = dos::GetDir();
  ASSERT_EQ(here.front(), '/');
  EXPECT_EQ(FullPath("DEMO.PAS"), here + "/DEMO.PAS");
  EXPECT_EQ(FullPath("SUB\\DEMO.PAS"), here + "/sub/DEMO.PAS");
  EXPECT_EQ(FullPath("NONE\\X.PAS"), here + "/NONE/X.PAS");
  EXPECT_EQ(dos::GetDir(), here);
}

TEST(FileNamesTest, SameFileWhateverTheCaseOfItsName) {
  TestDir dir;
  dir.Put("demo.txt", "x");
  EXPECT_TRUE(SameFile("DEMO.TXT", "demo.txt"));
  EXPECT_TRUE(SameFile(".\\DEMO.TXT", "demo.txt"));
  EXPECT_FALSE(SameFile("DEMO.TXT", "DEMO.PAS"));
}

}  // namespace

}  // namespace morandex
