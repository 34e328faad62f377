#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/dos_error.h"
#include "platform/scratch_dir_test_util.h"

namespace dos {
namespace {

class FilesTest : public testing::ScratchDir {};

TEST_F(FilesTest, EraseRemovesOnlyAWritableFile) {
  WriteBytes("DEMO.PAS", "x");
  WriteBytes("NUR.PAS", "lesen");
  MakeReadOnly("NUR.PAS");
  MakeDir("SUB");
  EXPECT_EQ(Erase("demo.pas"), kOk);
  EXPECT_FALSE(Exists("DEMO.PAS"));
  EXPECT_EQ(Erase("DEMO.PAS"), kFileNotFound);
  EXPECT_EQ(Erase("FEHLT\\DEMO.PAS"), kPathNotFound);
  EXPECT_EQ(Erase(""), kFileNotFound);
  EXPECT_EQ(Erase("NUR.PAS"), kAccessDenied);
  EXPECT_EQ(ReadBytes("NUR.PAS"), "lesen");
  EXPECT_EQ(Erase("SUB"), kAccessDenied);
  EXPECT_TRUE(Exists("SUB"));
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingFile) {
  WriteBytes("temp.pas", "neu");
  WriteBytes("DEMO.PAS", "alt");
  EXPECT_EQ(Rename("TEMP.PAS", "DEMO.PAS"), kAccessDenied);
  EXPECT_EQ(Rename("TEMP.PAS", "demo.pas"), kAccessDenied);
  EXPECT_EQ(ReadBytes("temp.pas"), "neu");
  EXPECT_EQ(ReadBytes("DEMO.PAS"), "alt");
  EXPECT_EQ(Rename("TEMP.PAS", "temp.pas"), kAccessDenied);  // itself

  ASSERT_EQ(Erase("DEMO.PAS"), kOk);
  EXPECT_EQ(Rename("TEMP.PAS", "DEMO.PAS"), kOk);  // the on-disk temp.pas
  EXPECT_FALSE(Exists("temp.pas"));
  EXPECT_EQ(ReadBytes("DEMO.PAS"), "neu");

  EXPECT_EQ(Rename("FEHLT.PAS", "X.PAS"), kFileNotFound);
  EXPECT_EQ(Rename("DEMO.PAS", "FEHLT\\X.PAS"), kPathNotFound);
  EXPECT_EQ(ReadBytes("DEMO.PAS"), "neu");
}

TEST_F(FilesTest, ReadOnlyFilesMayBeRenamed) {
  WriteBytes("NUR.PAS", "lesen");
  MakeReadOnly("NUR.PAS");
  EXPECT_EQ(Rename("NUR.PAS", "ANDERS.PAS"), kOk);
  EXPECT_EQ(ReadBytes("ANDERS.PAS"), "lesen");
  EXPECT_TRUE(IsReadOnly(Path("ANDERS.PAS")));
}

TEST_F(FilesTest, ModeBitsCarryOverAndTellReadOnly) {
  WriteBytes("A.PAS", "");
  WriteBytes("B.PAS", "");
  ASSERT_EQ(SetMode("a.pas", 0640), kOk);
  unsigned mode = 0;
  ASSERT_EQ(GetMode("A.PAS", mode), kOk);
  EXPECT_EQ(mode, 0640u);
  EXPECT_FALSE(IsReadOnly(Path("A.PAS")));
  ASSERT_EQ(SetMode("B.PAS", 0444), kOk);
  EXPECT_TRUE(IsReadOnly(Path("B.PAS")));
  EXPECT_EQ(GetMode("FEHLT.PAS", mode), kFileNotFound);
  EXPECT_EQ(SetMode("FEHLT\\X.PAS", 0644), kPathNotFound);
}

TEST(GetDate, GivesTodayWithAFourDigitYear) {
  const Datum d = GetDate();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Around midnight the two readings may fall on different days.
  if (d.Tag != static_cast<unsigned>(local.tm_mday)) GTEST_SKIP();
  EXPECT_EQ(d.Monat, static_cast<unsigned>(local.tm_mon) + 1);
  EXPECT_EQ(d.Jahr, static_cast<unsigned>(local.tm_year) + 1900);
  EXPECT_GE(d.Jahr, 2024u);
}

}  // namespace
}  // namespace dos
