#include "runtime/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/failure_advice.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "tests/sanitizers.h"

namespace runtime {
namespace {

TEST(FatalDeathTest, RestoresFirstThenReportsAndExitsWithTheNumber) {
  EXPECT_EXIT(
      {
        SetExitHook([] { std::fputs("restored\n", stderr); });
        Fatal(Status(101, steps::kTranslateLine));
      },
      ::testing::ExitedWithCode(101),
      "^restored\nRuntime error 101 at Zeile_Uebersetzen\\.\n"
      "Writing failed \\(disk full or file size limit\\)\\.\n$");
}

TEST(FatalDeathTest, AFailureWhileEndingKeepsTheFirstNumber) {
  EXPECT_EXIT(
      {
        SetExitHook([] { Fatal(Status(5, "Restore")); });
        Fatal(Status(2, steps::kOpen));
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

// The sentences of a work on a file: the first that fits the step and the
// code, then those every work shares, then what the error number means.
// Too many open files is said as what it is, with the limit to raise,
// whatever the step: a sentence for every code speaks of something else.
TEST(PlainWords, TheWorksSentenceElseTheSharedOneElseTheReason) {
  constexpr Advice kWork[] = {
      {steps::kOpen, kFileExists, "{W} beside {F} is in the way."},
      {steps::kOpen, kAnyCode, "{F}: check the permissions."},
      {steps::kMemory, kAnyCode, "{F} was too long."},
  };
  struct Case {
    int code;
    std::string_view step;
    const char* words;
  };
  const Case cases[] = {
      {kFileExists, steps::kOpen, "TEMP.PAS beside A.PAS is in the way."},
      {kAccessDenied, steps::kOpen, "A.PAS: check the permissions."},
      {kTooManyOpenFiles, steps::kOpen,
       "A.PAS: too many files are open (raise the limit: ulimit -n)."},
      {kNotEnoughMemory, steps::kMemory, "A.PAS was too long."},
      {kLockViolation, steps::kLock,
       "another program is working in this directory (it held the "
       "directory's lock for more than two seconds); nothing was changed. "
       "Start again once it has finished."},
      {kDiskRead, steps::kClose, "A.PAS: reading failed."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainWords(c.code, c.step, kWork, "A.PAS", "TEMP.PAS"), c.words)
        << c.code << " at " << c.step;
  }
  EXPECT_EQ(PlainWords(kNotEnoughMemory, steps::kMemory, {}, ""),
            "memory ran out.");
  // A sentence of its own begins with a capital, but a name in front stays
  // as it is spelled.
  EXPECT_EQ(PlainSentence(kNotEnoughMemory, steps::kMemory, {}, ""),
            "Memory ran out.");
  EXPECT_EQ(
      PlainSentence(kFileExists, steps::kOpen, kWork, "a.pas", "temp.pas"),
      "temp.pas beside a.pas is in the way.");
  EXPECT_EQ(PlainSentence(kAccessDenied, steps::kOpen, kWork, "a.pas", ""),
            "a.pas: check the permissions.");
}

// A status names the file it concerns once, from the innermost layer that
// knew it, with that work's sentences; an ok status concerns nothing.
TEST(Status, TheInnermostAboutCounts) {
  constexpr Advice kInner[] = {{steps::kOpen, kAnyCode, "inner {F}, {W}."}};
  constexpr Advice kOuter[] = {{steps::kOpen, kAnyCode, "outer {F}."}};
  const Status named = Status(kAccessDenied, steps::kOpen)
                           .About("A.PAS", kInner, "TEMP.PAS")
                           .About("B.PAS", kOuter);
  EXPECT_EQ(ReportOf(named),
            "Runtime error 5 at Open.\nInner A.PAS, TEMP.PAS.\n");
  EXPECT_FALSE(Status(kOk, steps::kOpen).About("A.PAS", kInner).has_subject());
}

// Where the work's memory runs out: the sanitizers refuse such a request
// outright.
char* volatile kept = nullptr;
Status AllocateTooMuch() {
  std::vector<char> too_much(std::size_t{1} << 62);
  kept = too_much.data();
  return {};
}

// Memory that runs out in the work comes back as a status and the program
// goes on; outside it, it ends the program with the report.
TEST(CatchOutOfMemoryDeathTest, HandsTheFailureUpOnlyFromTheWork) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers refuse the request";
  EXPECT_EXIT(
      {
        ReportOutOfMemory();
        const Status status = CatchOutOfMemory(AllocateTooMuch);
        if (status.code() != kNotEnoughMemory ||
            status.step() != steps::kMemory) {
          std::exit(1);
        }
        (void)AllocateTooMuch();
        std::exit(2);
      },
      ::testing::ExitedWithCode(kNotEnoughMemory),
      "^Runtime error 8 at Speicher\\.\nMemory ran out\\.\n$");
}

TEST(FromErrno, MapsToTheDosNumbers) {
  const std::vector<std::pair<int, int>> cases = {
      {ENOENT, kFileNotFound},     {ENOTDIR, kPathNotFound},
      {EMFILE, kTooManyOpenFiles}, {EACCES, kAccessDenied},
      {EPERM, kAccessDenied},      {EROFS, kAccessDenied},
      {EEXIST, kFileExists},       {ENOSPC, kDiskWrite},
      {EDQUOT, kDiskWrite},        {EFBIG, kDiskWrite},
      {EXDEV, kNotSameDevice},     {EIO, kDiskRead},
  };
  for (const auto& [err, code] : cases) {
    EXPECT_EQ(FromErrno(err, kDiskRead), code) << err;
  }
  EXPECT_EQ(FromErrno(EIO, kDiskWrite), kDiskWrite);
}

}  // namespace
}  // namespace runtime
