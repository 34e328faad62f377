#include "dictionary/keyword_directory.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "dictionary/dictionary.h"
#include "dictionary/load_test_util.h"
#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"

namespace {

// Drive C with C:\TP\PROGRAMM current and C:\tp\daten; drive A with its own
// current directory A:\SUB.
class KeywordDirectoryTest : public dos::testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    MakeDir("c/TP/PROGRAMM");
    MakeDir("c/tp/daten");
    MakeDir("a/SUB");
    MapDrive('C', "c");
    MapDrive('A', "a");
    ASSERT_EQ(dos::ChDir("A:\\SUB"), runtime::kOk);
    ASSERT_EQ(dos::ChDir("C:\\TP\\PROGRAMM"), runtime::kOk);
  }

  // The current directory of drive A, seen without changing anything.
  std::string DirectoryOfA() {
    const std::string before = dos::GetDir();
    EXPECT_EQ(dos::ChDir("A:"), runtime::kOk);
    const std::string a = dos::GetDir();
    EXPECT_EQ(dos::ChDir(before), runtime::kOk);
    return a;
  }
};

TEST_F(KeywordDirectoryTest, IsAFullPathWithoutTrailingBackslash) {
  struct Case {
    const char* name;
    const char* directory;
  };
  const Case cases[] = {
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
  for (const Case& f : cases) {
    EXPECT_EQ(KeywordDirectory(f.name).str(), f.directory) << f.name;
    EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM") << f.name;
  }
  EXPECT_EQ(DirectoryOfA(), "A:\\SUB");
}

// Worked out without making any directory current: a thread may ask while
// the program's own thread finds its directory where it was all along.
TEST_F(KeywordDirectoryTest, AThreadMayAskWhileTheDirectoryStays) {
  char here[PATH_MAX];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  std::atomic<bool> done{false};
  std::atomic<bool> wrong{false};
  std::thread asker([&] {
    for (int i = 0; i < 300; ++i) {
      wrong = wrong || KeywordDirectory("A:NAME.KEY").str() != "A:\\SUB" ||
              KeywordDirectory("\\tp\\daten\\x.key").str() != "C:\\tp\\daten";
    }
    done = true;
  });
  bool moved = false;
  while (!done) {
    char now[PATH_MAX];
    moved = moved || ::getcwd(now, sizeof now) == nullptr ||
            std::string(now) != here;
  }
  asker.join();
  EXPECT_FALSE(moved);
  EXPECT_FALSE(wrong);
}

TEST_F(KeywordDirectoryTest, ARootGivesTheDriveAlone) {
  ASSERT_EQ(dos::ChDir("A:\\"), runtime::kOk);
  ASSERT_EQ(dos::ChDir("C:\\"), runtime::kOk);
  EXPECT_EQ(KeywordDirectory("tp.key").str(), "C:");
  EXPECT_EQ(KeywordDirectory("A:X.KEY").str(), "A:");
  EXPECT_EQ(KeywordDirectory("SUB\\X.KEY").str(), "C:\\SUB");
  EXPECT_EQ(KeywordDirectory("A:SUB\\X.KEY").str(), "A:\\SUB");
  EXPECT_EQ(dos::GetDir(), "C:\\");
}

// Drive A cannot be asked for its directory without leaving a current
// directory that no drive holds, so the drive stands alone.
TEST_F(KeywordDirectoryTest, ADriveNamedWhileNoDriveIsCurrentStandsAlone) {
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  const std::string before = dos::GetDir();
  EXPECT_EQ(KeywordDirectory("A:X.KEY").str(), "A:");
  EXPECT_EQ(KeywordDirectory("A:SUB\\X.KEY").str(), "A:SUB");
  EXPECT_EQ(dos::GetDir(), before);
}

TEST_F(KeywordDirectoryTest, SetByALoadThatNamesTheFileItWritesBack) {
  WriteBytes("c/tp/daten/tp.key", "b\r\na\r\n");
  Dictionary dictionary(1000);
  bool loaded = false;
  Str80 keyword_dir;
  ASSERT_EQ(
      LoadOrEnd(dictionary, "C:\\tp\\daten\\tp.key", loaded, &keyword_dir),
      LoadResult::kRead);
  EXPECT_EQ(keyword_dir.str(), "C:\\tp\\daten");
  EXPECT_EQ(ReadBytes("c/tp/daten/tp.key"), "a\r\nb\r\n");
  EXPECT_FALSE(Exists("c/TP/PROGRAMM/tp.key"));
  // Appending the standard name gives the same file again.
  EXPECT_EQ(LoadOrEnd(dictionary, keyword_dir.str() + "\\TP.KEY", loaded),
            LoadResult::kRead);
}

}  // namespace
