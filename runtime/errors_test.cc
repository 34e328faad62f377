#include "runtime/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace runtime {
namespace {

TEST(FatalDeathTest, RestoresFirstThenReportsAndExitsWithTheNumber) {
  EXPECT_EXIT(
      {
        SetExitHook([] { std::fputs("restored\n", stderr); });
        Fatal(101, "Zeile_Uebersetzen");
      },
      ::testing::ExitedWithCode(101),
      "^restored\nRuntime error 101 at Zeile_Uebersetzen\\.\n"
      "Writing failed \\(disk full or file size limit\\)\\.\n$");
}

TEST(FatalDeathTest, AFailureWhileEndingKeepsTheFirstNumber) {
  EXPECT_EXIT(
      {
        SetExitHook([] { Fatal(5, "Restore"); });
        Fatal(2, "Open");
      },
      ::testing::ExitedWithCode(2),
      "^Runtime error 5 at Restore\\.\n[^\n]+\n"
      "Runtime error 2 at Open\\.\n[^\n]+\n$");
}

TEST(FatalDeathTest, ExitRunsTheExitHook) {
  EXPECT_EXIT(
      {
        SetExitHook([] { std::fputs("restored\n", stderr); });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^restored\n$");
}

TEST(ExitHook, RunsAtMostOnce) {
  int runs = 0;
  SetExitHook([&runs] {
    ++runs;
    RunExitHook();  // a hook that leads back here
  });
  RunExitHook();
  RunExitHook();
  EXPECT_EQ(runs, 1);
  SetExitHook(nullptr);
}

// Too many open files is said as what it is, with what helps, and never as
// a matter of permissions.
TEST(PlainWords, TooManyOpenFilesNamesTheLimit) {
  for (const Role role : {Role::kRewrite, Role::kReadOnly, Role::kNone}) {
    const std::string words =
        PlainWords(kTooManyOpenFiles, "Open", role, "A.PAS", "");
    EXPECT_NE(words.find("too many files are open"), std::string::npos)
        << words;
    EXPECT_NE(words.find("ulimit -n"), std::string::npos) << words;
    EXPECT_EQ(words.find("permission"), std::string::npos) << words;
  }
}

TEST(FromErrno, MapsToTheDosNumbers) {
  const std::vector<std::pair<int, int>> cases = {
      {ENOENT, kFileNotFound},   {ENOTDIR, kPathNotFound},
      {EMFILE, kTooManyOpenFiles}, {EACCES, kAccessDenied},
      {EPERM, kAccessDenied},    {EROFS, kAccessDenied},
      {EEXIST, kFileExists},     {ENOSPC, kDiskWrite},
      {EDQUOT, kDiskWrite},      {EFBIG, kDiskWrite},
      {EXDEV, kNotSameDevice},   {EIO, kDiskRead},
  };
  for (const auto& [err, code] : cases) {
    EXPECT_EQ(FromErrno(err, kDiskRead), code) << err;
  }
  EXPECT_EQ(FromErrno(EIO, kDiskWrite), kDiskWrite);
}

}  // namespace
}  // namespace runtime
