#include "dos/full_directory.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"

namespace {

// Drive C with C:\TP\PROGRAMM current and C:\tp\daten; drive A with its own
// current directory A:\SUB.
class FullDirectoryTest : public dos::testing::ScratchDir {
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

TEST_F(FullDirectoryTest, IsAFullPathWithoutTrailingBackslash) {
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
    EXPECT_EQ(dos::FullDirectoryOf(f.name), f.directory) << f.name;
    EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM") << f.name;
  }
  EXPECT_EQ(DirectoryOfA(), "A:\\SUB");
}

// Worked out without making any directory current: a thread may ask while
// the program's own thread finds its directory where it was all along.
TEST_F(FullDirectoryTest, AThreadMayAskWhileTheDirectoryStays) {
  char here[PATH_MAX];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  std::atomic<bool> done{false};
  std::atomic<bool> wrong{false};
  std::thread asker([&] {
    for (int i = 0; i < 300; ++i) {
      wrong = wrong || dos::FullDirectoryOf("A:NAME.KEY") != "A:\\SUB" ||
              dos::FullDirectoryOf("\\tp\\daten\\x.key") != "C:\\tp\\daten";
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

TEST_F(FullDirectoryTest, ARootGivesTheDriveAlone) {
  ASSERT_EQ(dos::ChDir("A:\\"), runtime::kOk);
  ASSERT_EQ(dos::ChDir("C:\\"), runtime::kOk);
  EXPECT_EQ(dos::FullDirectoryOf("tp.key"), "C:");
  EXPECT_EQ(dos::FullDirectoryOf("A:X.KEY"), "A:");
  EXPECT_EQ(dos::FullDirectoryOf("SUB\\X.KEY"), "C:\\SUB");
  EXPECT_EQ(dos::FullDirectoryOf("A:SUB\\X.KEY"), "A:\\SUB");
  EXPECT_EQ(dos::GetDir(), "C:\\");
}

// Drive A cannot be asked for its directory without leaving a current
// directory that no drive holds, so the drive stands alone.
TEST_F(FullDirectoryTest, ADriveNamedWhileNoDriveIsCurrentStandsAlone) {
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  const std::string before = dos::GetDir();
  EXPECT_EQ(dos::FullDirectoryOf("A:X.KEY"), "A:");
  EXPECT_EQ(dos::FullDirectoryOf("A:SUB\\X.KEY"), "A:SUB");
  EXPECT_EQ(dos::GetDir(), before);
}

}  // namespace
