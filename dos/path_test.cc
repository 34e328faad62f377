#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"
#include "runtime/errors.h"

namespace dos {

using runtime::kInvalidDrive;
using runtime::kOk;
using runtime::kPathNotFound;
namespace {

class PathTest : public testing::ScratchDir {};

struct ResolveCase {
  const char* dos_path;
  int code;
  const char* host_rel;  // below the scratch directory
};

TEST_F(PathTest, ResolvesEachComponentCaseInsensitively) {
  MakeDir("Tp/Programm");
  MakeDir("abc");
  MakeDir("ABC");
  MakeDir("aBC");
  WriteBytes("Tp/Programm/demo.PAS", "");
  const std::vector<ResolveCase> cases = {
      {"TP\\PROGRAMM\\DEMO.PAS", kOk, "Tp/Programm/demo.PAS"},
      {"tp/programm/Demo.pas", kOk, "Tp/Programm/demo.PAS"},
      {"Tp\\Programm\\NEU.PAS", kOk, "Tp/Programm/NEU.PAS"},
      {"TP\\PROGRAMM\\", kOk, "Tp/Programm"},
      {"TP\\.\\PROGRAMM\\..\\PROGRAMM\\DEMO.PAS", kOk, "Tp/Programm/demo.PAS"},
      {"abc", kOk, "abc"},  // the exact spelling first
      {"ABC", kOk, "ABC"},
      {"Abc", kOk, "ABC"},  // else the first match in byte order
      {"TP\\FEHLT\\DEMO.PAS", kPathNotFound, ""},
      {"TP\\PROGRAMM\\DEMO.PAS\\X", kPathNotFound, ""},
      {"Q:\\X", kInvalidDrive, ""},
  };
  for (const ResolveCase& c : cases) {
    std::string host = "unchanged";
    EXPECT_EQ(ResolvePath(c.dos_path, host), c.code) << c.dos_path;
    EXPECT_EQ(host, c.code == kOk ? Path(c.host_rel) : "unchanged")
        << c.dos_path;
  }
}

// A message names a file as the disk spells each name the disk holds, the
// rest as given.
TEST_F(PathTest, SpelledOnDiskTakesTheDisksSpellingOfEveryNameItHolds) {
  MakeDir("Tp/Programm");
  WriteBytes("Tp/Programm/temp.pas", "");
  WriteBytes("M\xC3\xBCll.pas", "");
  MakeDir("c/TP");
  MapDrive('C', "c");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"TEMP.PAS", "TEMP.PAS"},
      {"TP\\PROGRAMM\\TEMP.PAS", "Tp\\Programm\\temp.pas"},
      {"tp/programm/NEU.PAS", "Tp/Programm/NEU.PAS"},
      {"TP\\.\\PROGRAMM\\..\\programm\\TEMP.PAS",
       "Tp\\.\\Programm\\..\\Programm\\temp.pas"},
      {"TP\\FEHLT\\TEMP.PAS", "Tp\\FEHLT\\TEMP.PAS"},
      {"M\x81LL.PAS", "M\x81ll.pas"},  // as the screen shows it
      {"c:\\tp\\tp.$$$", "c:\\TP\\tp.$$$"},
      {"Q:\\TP", "Q:\\TP"},
  };
  for (const auto& [given, spelled] : cases) {
    EXPECT_EQ(SpelledOnDisk(given), spelled) << given;
  }
}

TEST_F(PathTest, DrivePathsMapToTheirHostRoots) {
  MakeDir("c/TP/PROGRAMM");
  MakeDir("d/x");
  MapDrive('C', "c");
  MapDrive('D', "d");
  std::string host;
  EXPECT_EQ(ResolvePath("C:\\TP\\PROGRAMM", host), kOk);
  EXPECT_EQ(host, Path("c/TP/PROGRAMM"));
  EXPECT_EQ(ResolvePath("c:/tp/programm/DEMO.PAS", host), kOk);
  EXPECT_EQ(host, Path("c/TP/PROGRAMM/DEMO.PAS"));
  EXPECT_EQ(ResolvePath("D:\\X", host), kOk);
  EXPECT_EQ(host, Path("d/x"));
  EXPECT_EQ(ResolvePath("D:\\..\\..", host), kOk);  // never above the root
  EXPECT_EQ(host, Path("d"));
  EXPECT_EQ(ResolvePath("D:DEMO.PAS", host), kOk);
  EXPECT_EQ(host, Path("d/DEMO.PAS"));
  EXPECT_EQ(ResolvePath("E:\\X", host), kInvalidDrive);
  // No current drive: "\" is the host root.
  EXPECT_EQ(ResolvePath(Path("c/tp"), host), kOk);
  EXPECT_EQ(host, Path("c/TP"));
}

TEST_F(PathTest, TheDriveHoldingTheWorkingDirectoryIsCurrent) {
  MakeDir("d/X/Y");
  MapDrive('C', "");
  MapDrive('D', "d");
  ASSERT_EQ(::chdir(Path("d/X/Y").c_str()), 0);
  ResetDrives();
  EXPECT_EQ(GetDir(), "D:\\X\\Y");  // the deeper root wins
  ASSERT_EQ(::chdir(Path("d").c_str()), 0);
  EXPECT_EQ(GetDir(), "D:\\");
  ::unsetenv("DOSDRIVE_D");
  ResetDrives();
  EXPECT_EQ(GetDir(), "C:\\d");
  ::unsetenv("DOSDRIVE_C");
  ResetDrives();
  EXPECT_EQ(GetDir(), Path("d"));
}

struct ChDirStep {
  const char* path;
  int code;
  const char* dir_after;  // GetDir() afterwards
};

TEST_F(PathTest, ChDirKeepsACurrentDirectoryPerDrive) {
  MakeDir("c/TP/PROGRAMM");
  MakeDir("c/TP/Sub");
  MakeDir("d/X");
  MapDrive('C', "c");
  MapDrive('D', "d");
  ASSERT_EQ(::chdir(Path("c/TP").c_str()), 0);
  ResetDrives();
  const std::vector<ChDirStep> steps = {
      {"", kOk, "C:\\TP"},
      {"D:\\X", kOk, "D:\\X"},
      {"C:", kOk, "C:\\TP"},  // C's own current directory
      {"D:", kOk, "D:\\X"},
      {"..", kOk, "D:\\"},
      {"..", kOk, "D:\\"},
      {"C:sub", kOk, "C:\\TP\\Sub"},  // relative to C's current directory
      {"\\", kOk, "C:\\"},
      {"d:\\x", kOk, "D:\\X"},
      {"C:\\TP\\PROGRAMM", kOk, "C:\\TP\\PROGRAMM"},
      {"D:\\FEHLT", kPathNotFound, "C:\\TP\\PROGRAMM"},  // drive unchanged too
      {"FEHLT", kPathNotFound, "C:\\TP\\PROGRAMM"},
      {"E:\\", kInvalidDrive, "C:\\TP\\PROGRAMM"},
      {"E:", kInvalidDrive, "C:\\TP\\PROGRAMM"},
      {"..\\sub", kOk, "C:\\TP\\Sub"},
      {"/tp/programm", kOk, "C:\\TP\\PROGRAMM"},
      {"D:", kOk, "D:\\X"},
      {"C:..", kOk, "C:\\TP"},
  };
  for (const ChDirStep& s : steps) {
    EXPECT_EQ(ChDir(s.path), s.code) << s.path;
    EXPECT_EQ(GetDir(), s.dir_after) << "after " << s.path;
  }
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), Path("c/TP"));
}

TEST_F(PathTest, ADriveWhoseDirectoryHasGoneComesBackAtItsRoot) {
  MakeDir("d/X");
  MakeDir("c");
  MapDrive('C', "c");
  MapDrive('D', "d");
  ASSERT_EQ(ChDir("D:\\X"), kOk);
  ASSERT_EQ(ChDir("C:\\"), kOk);
  ASSERT_EQ(::rmdir(Path("d/X").c_str()), 0);
  EXPECT_EQ(ChDir("D:"), kOk);
  EXPECT_EQ(GetDir(), "D:\\");
}

TEST_F(PathTest, WithoutACurrentDriveHostPathsStayHostPaths) {
  MakeDir("c/TP");
  MakeDir("host/sub");
  MapDrive('C', "c");
  EXPECT_EQ(GetDir(), root_);
  EXPECT_EQ(ChDir("host\\SUB"), kOk);
  EXPECT_EQ(GetDir(), Path("host/sub"));
  EXPECT_EQ(ChDir(".."), kOk);
  EXPECT_EQ(GetDir(), Path("host"));
  EXPECT_EQ(ChDir(Path("c/tp")),
            kOk);  // a drive's tree, reached as a host path
  EXPECT_EQ(GetDir(), Path("c/TP"));
  EXPECT_EQ(ChDir("C:"), kOk);
  EXPECT_EQ(GetDir(), "C:\\");
  // A leading "/" still means C's root where C's root has that entry...
  EXPECT_EQ(ChDir("/tp"), kOk);
  EXPECT_EQ(GetDir(), "C:\\TP");
  // ...but a directory that GetDir showed as a host path is found again.
  EXPECT_EQ(ChDir(Path("host")), kOk);
  EXPECT_EQ(GetDir(), Path("host"));
  EXPECT_EQ(ChDir("\\TP"), kOk);
  EXPECT_EQ(GetDir(), "C:\\TP");
}

}  // namespace
}  // namespace dos
