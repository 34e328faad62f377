#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/files.h"
#include "keyword_file/keyword_file.h"
#include "keyword_file/load_test_util.h"
#include "runtime/status.h"
#include "tests/test_dir.h"

namespace startup {

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DOSDRIVE_C");
    dos::ResetDrives();
    start = std::filesystem::current_path().string();
  }
  void TearDown() override {
    unsetenv("DOSDRIVE_C");
    dos::ResetDrives();
  }

  // Drive C lies beside the start directory, not around it.
  void DriveC() {
    std::filesystem::create_directory(dir.path() + "/laufwerk_c");
    setenv("DOSDRIVE_C", (dir.path() + "/laufwerk_c").c_str(), 1);
    dos::ResetDrives();
  }
  void WriteFallbackKeywordFile(const std::string& contents) {
    dir.Put("laufwerk_c/TP/DATEN/TP.KEY", contents);
  }
  void MakeProgramDirectory() {
    std::filesystem::create_directories(dir.path() + "/laufwerk_c/TP/PROGRAMM");
  }

  TestDir dir;
  std::string start;
  bool loaded = false;
  dictionary::Dictionary dictionary{800};
};

TEST_F(StartUpTest, TpKeyOfTheStartDirectoryWithoutDriveC) {
  dir.Put("TP.KEY", "WriteLn\r\nbegin\r\n");
  ASSERT_TRUE(StartUp(loaded, dictionary).ok());
  EXPECT_TRUE(loaded);
  ASSERT_EQ(dictionary.count, 2);
  EXPECT_EQ(dictionary.spellings[1].view(), "begin");
  EXPECT_EQ(dir.Get("TP.KEY"), "begin\r\nWriteLn\r\n");
  EXPECT_EQ(std::filesystem::current_path().string(), start);
}

TEST_F(StartUpTest, TheStartDirectoryComesBeforeTheFallback) {
  DriveC();
  WriteFallbackKeywordFile("Ersatz\r\n");
  MakeProgramDirectory();
  dir.Put("TP.KEY", "Start\r\n");
  ASSERT_TRUE(StartUp(loaded, dictionary).ok());
  ASSERT_EQ(dictionary.count, 1);
  EXPECT_EQ(dictionary.spellings[1].view(), "Start");
  EXPECT_EQ(dir.Get("laufwerk_c/TP/DATEN/TP.KEY"), "Ersatz\r\n");
  EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM");
}

// A keyword file that fails once it is open ends the start-up there, with
// its report: the fallback is not read, and the directory stays.
TEST_F(StartUpTest, AFailureOnceOpenComesBackBeforeTheDirectoryChanges) {
  DriveC();
  WriteFallbackKeywordFile("b\nB\na\n");  // a load would tidy it
  MakeProgramDirectory();
  dir.Put("TP.KEY", "Start\r\n");
  dir.Chmod("TP.KEY", 0444);
  const runtime::Status status = StartUp(loaded, dictionary);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(runtime::ReportOf(status),
            "Runtime error 5 at Save_Keys.\nThe keyword file TP.KEY cannot be "
            "written back tidied (it or its directory is read-only); it is "
            "unchanged. Make both writable, then start again.\n");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(dir.Get("TP.KEY"), "Start\r\n");
  EXPECT_EQ(dir.Get("laufwerk_c/TP/DATEN/TP.KEY"), "b\nB\na\n");
  EXPECT_EQ(std::filesystem::current_path().string(), start);
}

TEST_F(StartUpTest, FallbackThroughMappedDriveC) {
  DriveC();
  WriteFallbackKeywordFile("end\r\nBEGIN\r\n");
  MakeProgramDirectory();
  text::Str80 keyword_dir;
  loaded = true;  // cleared by the start-up before the loads
  ASSERT_TRUE(StartUp(loaded, dictionary, &keyword_dir).ok());
  EXPECT_TRUE(loaded);
  ASSERT_EQ(dictionary.count, 2);
  EXPECT_EQ(dictionary.spellings[1].view(), "BEGIN");
  EXPECT_EQ(keyword_dir.view(), "C:\\tp\\daten");
  // Appending the standard name gives the same file again.
  EXPECT_EQ(keyword_file::LoadOrEnd(dictionary, keyword_dir.str() + "\\TP.KEY",
                                    loaded),
            keyword_file::LoadResult::kRead);
  EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM");
  EXPECT_EQ(std::filesystem::current_path().string(),
            dir.path() + "/laufwerk_c/TP/PROGRAMM");
}

TEST_F(StartUpTest, DriveCWithoutTheProgramDirectoryMakesDriveCCurrent) {
  DriveC();
  ASSERT_TRUE(StartUp(loaded, dictionary).ok());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(dos::GetDir(), "C:\\");
}

TEST_F(StartUpTest, NoDriveCAndNoKeywordFile) {
  loaded = true;
  ASSERT_TRUE(StartUp(loaded, dictionary).ok());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(dictionary.count, 0);
  EXPECT_EQ(std::filesystem::current_path().string(), start);
  EXPECT_EQ(dos::GetDir(), start);
}

}  // namespace

}  // namespace startup
