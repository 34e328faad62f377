#include "menu/programmstart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "tests/test_dir.h"

namespace {

class ProgrammstartTest : public ::testing::Test {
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
  void LaufwerkC() {
    std::filesystem::create_directory(dir.path() + "/laufwerk_c");
    setenv("DOSDRIVE_C", (dir.path() + "/laufwerk_c").c_str(), 1);
    dos::ResetDrives();
  }
  void Ersatzschluessel(const std::string& inhalt) {
    dir.Put("laufwerk_c/TP/DATEN/TP.KEY", inhalt);
  }
  void Programmverzeichnis() {
    std::filesystem::create_directories(dir.path() + "/laufwerk_c/TP/PROGRAMM");
  }

  TestDir dir;
  std::string start;
  Einstellungen einst;
  Woerterbuch wb{800};
};

TEST_F(ProgrammstartTest, TpKeyOfTheStartDirectoryWithoutDriveC) {
  dir.Put("TP.KEY", "WriteLn\r\nbegin\r\n");
  Programmstart(einst, wb);
  EXPECT_TRUE(einst.Geladen);
  ASSERT_EQ(wb.Maxi, 2);
  EXPECT_EQ(wb.Neu[1].view(), "begin");
  EXPECT_EQ(dir.Get("TP.KEY"), "begin\r\nWriteLn\r\n");
  EXPECT_EQ(std::filesystem::current_path().string(), start);
}

TEST_F(ProgrammstartTest, TheStartDirectoryComesBeforeTheFallback) {
  LaufwerkC();
  Ersatzschluessel("Ersatz\r\n");
  Programmverzeichnis();
  dir.Put("TP.KEY", "Start\r\n");
  Programmstart(einst, wb);
  ASSERT_EQ(wb.Maxi, 1);
  EXPECT_EQ(wb.Neu[1].view(), "Start");
  EXPECT_EQ(dir.Get("laufwerk_c/TP/DATEN/TP.KEY"), "Ersatz\r\n");
  EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM");
}

TEST_F(ProgrammstartTest, FallbackThroughMappedDriveC) {
  LaufwerkC();
  Ersatzschluessel("end\r\nBEGIN\r\n");
  Programmverzeichnis();
  Str80 schluesseldir;
  einst.Geladen = true;  // cleared by the start-up before the loads
  Programmstart(einst, wb, &schluesseldir);
  EXPECT_TRUE(einst.Geladen);
  ASSERT_EQ(wb.Maxi, 2);
  EXPECT_EQ(wb.Neu[1].view(), "BEGIN");
  EXPECT_EQ(schluesseldir.view(), "C:\\tp\\daten");
  EXPECT_EQ(dos::GetDir(), "C:\\TP\\PROGRAMM");
  EXPECT_EQ(std::filesystem::current_path().string(),
            dir.path() + "/laufwerk_c/TP/PROGRAMM");
}

TEST_F(ProgrammstartTest, DriveCWithoutTheProgramDirectoryMakesDriveCCurrent) {
  LaufwerkC();
  Programmstart(einst, wb);
  EXPECT_FALSE(einst.Geladen);
  EXPECT_EQ(dos::GetDir(), "C:\\");
}

TEST_F(ProgrammstartTest, NoDriveCAndNoKeywordFile) {
  einst.Geladen = true;
  Programmstart(einst, wb);
  EXPECT_FALSE(einst.Geladen);
  EXPECT_EQ(wb.Maxi, 0);
  EXPECT_EQ(std::filesystem::current_path().string(), start);
  EXPECT_EQ(dos::GetDir(), start);
}

}  // namespace
