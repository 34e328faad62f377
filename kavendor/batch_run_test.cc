#include "kavendor/batch_run.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "dos/failing_disk_test_util.h"
#include "kavendor/batch_run_test_util.h"
#include "runtime/errors.h"
#include "tests/test_dir.h"

namespace kavendor {

namespace {

// Settings under which the pass changes no character of a line: case mode U,
// no nesting, no compaction, no umlaut conversion, an empty dictionary.
engine::Settings Unchanged() {
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUnchanged;
  settings.indent = false;
  return settings;
}

class BatchRunTest : public ::testing::Test {
 protected:
  TestDir dir;
  engine::Settings settings = Unchanged();
  dictionary::Dictionary dictionary{800};
};

// The first line's end decides: a lone LF keeps LF line ends, anything else
// gives CR LF.
TEST_F(BatchRunTest, UnchangedLinesKeepEveryCharacterAndTheFirstLinesEnd) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::string long_text(1000, 'x');
  const Case cases[] = {
      {"crlf", "a := 1;\r\n  b\r\n", "a := 1;\r\n  b\r\n"},
      {"cr", "a\rb\r", "a\r\nb\r\n"},
      {"lf", "a\nb\n", "a\nb\n"},
      {"lfcrlf", "a\nb\r\nc\rd", "a\nb\nc\nd\n"},
      {"crlflf", "a\r\nb\n", "a\r\nb\r\n"},
      {"lfnoend", "a\nlast", "a\nlast\n"},
      {"emptyfirstlf", "\nx\r\n", "\nx\n"},
      {"lfctrlzmid", "a\nb\x1Arest\r\n", "a\nb\n\x1Arest\r\n"},
      {"crcrlf", "a\r\r\nb", "a\r\n\r\nb\r\n"},
      {"noend", "a\r\nlast", "a\r\nlast\r\n"},
      {"ctrlzend", "a\r\n\x1A", "a\r\n"},
      {"ctrlzs", "a\r\n\x1A\x1A\x1A", "a\r\n"},
      {"ctrlzmid", "a\r\nb\x1Arest\r\n", "a\r\nb\r\n\x1Arest\r\n"},
      {"empty", "", ""},
      {"emptylines", "\r\n\r\nx\r\n", "\r\n\r\nx\r\n"},
      {"long", long_text + "\r\n", long_text + "\r\n"},
      {"bytes", std::string("\x84\x00\x1B\xFF'\xE1'{\x94}\r\n", 12),
       std::string("\x84\x00\x1B\xFF'\xE1'{\x94}\r\n", 12)},
  };
  for (const Case& f : cases) {
    const std::string name = std::string(f.name) + ".PAS";
    dir.Put(name, f.in);
    RewriteOrEnd(name, settings, dictionary);
    EXPECT_EQ(dir.Get(name), f.out) << f.name;
    EXPECT_FALSE(dir.Exists("TEMP.PAS")) << f.name;
  }
}

TEST_F(BatchRunTest, ShowsNameAndLineCount) {
  std::string text;
  for (int i = 0; i < 42; ++i) text += "x\r\n";
  dir.Put("DEMO.PAS", text);
  dir.Put("B.INC", "");
  RunOrEnd(settings, dictionary);
  EXPECT_EQ(console::ScreenRow(1).substr(0, 31),
            "Bearbeite : B.INC     0 Zeilen ");
  EXPECT_EQ(console::ScreenRow(2).substr(0, 34),
            "Bearbeite : DEMO.PAS    42 Zeilen ");
}

TEST_F(BatchRunTest, StopsAfterEndDotAndKeepsTheRest) {
  settings.case_mode = engine::CaseMode::kUpper;
  dir.Put("A.PAS", "x\r\nend.\r\nnot read\r\n\x1A");
  RewriteOrEnd("A.PAS", settings, dictionary);
  EXPECT_EQ(dir.Get("A.PAS"), "X\r\nEND.\r\nnot read\r\n\x1A");
}

TEST_F(BatchRunTest, CommentsRunToTheEndOfAFileWithoutALineEnd) {
  settings.case_mode = engine::CaseMode::kUpper;
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"A.PAS", "x := 'a'; // it's x", "X := 'a'; // it's x\r\n"},
      {"B.PAS", "x (* it's\r\n  x *) x // y'\x1A",
       "X (* it's\r\n  x *) X // y'\r\n"},
      {"C.PAS", "x (* it's\r\n  x", "X (* it's\r\n  x\r\n"},
      {"D.PAS", "x", "X\r\n"},
  };
  for (const Case& f : cases) {
    dir.Put(f.name, f.in);
    RewriteOrEnd(f.name, settings, dictionary);
    EXPECT_EQ(dir.Get(f.name), f.out) << f.name;
  }
}

TEST_F(BatchRunTest, IncBeforePasHiddenSkippedNamesKept) {
  // A lone CR becomes CR LF: the rewritten files show it.
  dir.Put("A.PAS", "a\r");
  dir.Put("B.INC", "b\r");
  dir.Put("longname_lower.pas", "c\r");
  dir.Put(".HIDDEN.PAS", "h\n");
  dir.Put("NOTES.TXT", "t\n");
  const std::vector<std::string> names = FindSourceFiles();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "B.INC");
  RunOrEnd(settings, dictionary);
  EXPECT_EQ(dir.Get("longname_lower.pas"), "c\r\n");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  EXPECT_EQ(dir.Get(".HIDDEN.PAS"), "h\n");
  EXPECT_EQ(dir.Get("NOTES.TXT"), "t\n");
}

TEST_F(BatchRunTest, KeepsPermissionBits) {
  dir.Put("A.PAS", "a\r");
  dir.Chmod("A.PAS", 0640);
  RunOrEnd(settings, dictionary);
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  EXPECT_EQ(dir.Mode("A.PAS"), 0640u);
}

void ExpectOwnership(const std::string& path, uid_t uid, gid_t gid,
                     unsigned mode) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, uid);
  EXPECT_EQ(st.st_gid, gid);
  EXPECT_EQ(st.st_mode & 07777, mode);
}

// Root rewriting another user's file gives the new file that user and
// group, so that its mode, set-user-ID bit included, means what it meant.
TEST_F(BatchRunTest, KeepsOwnerGroupAndSetIdBitsOfAnotherUsersFile) {
  dir.Put("A.PAS", "a\r");
  const std::string path = dir.path() + "/A.PAS";
  if (::chown(path.c_str(), 12345, 12346) != 0) {
    GTEST_SKIP() << "giving a file to another user needs root";
  }
  ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
  RunOrEnd(settings, dictionary);
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  ExpectOwnership(path, 12345, 12346, 06755);
}

// Right before the rename the input still holds its whole old text: the new
// text takes its place in one step, with no moment under no name.
TEST_F(BatchRunTest, TheInputHoldsItsOldTextUntilTheNewOneReplacesIt) {
  dir.Put("A.PAS", "a\r");
  std::string seen = "(never asked)";
  dos::testing::FailingDisk disk([&](dos::Op op, std::string_view) {
    if (op == dos::Op::kRename) seen = dir.Get("A.PAS");
    return 0;
  });
  RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
  EXPECT_EQ(seen, "a\r");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
}

// A name that differs from an input's only in letter case is an entry of its
// own: every input is rewritten under exactly its own name, and an entry
// that is no file stays as it is.
TEST_F(BatchRunTest, NamesDifferingOnlyInLetterCase) {
  struct Case {
    const char* was;
    std::function<int(const std::string&)> create;
  };
  const Case cases[] = {
      {"file",
       [](const std::string& p) {
         return std::system(("printf 'b\\r' >'" + p + "'").c_str());
       }},
      {"directory",
       [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }},
      {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
      {"dangling link",
       [](const std::string& p) { return ::symlink("NOWHERE", p.c_str()); }},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.was);
    dir.Put("A.PAS", "a\r");
    const std::string lower = dir.path() + "/a.pas";
    ASSERT_EQ(f.create(lower), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(lower.c_str(), &before), 0);
    RunOrEnd(settings, dictionary);
    EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
    struct stat after {};
    ASSERT_EQ(::lstat(lower.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(dir.Get("a.pas"), "b\r\n");
    }
    EXPECT_FALSE(dir.Exists("TEMP.PAS"));
    std::filesystem::remove_all(lower);
  }
}

// A run ends with one flush of the file system however many files it
// rewrote, so that they are on the disk when the menu comes back; a run
// that rewrote nothing flushes nothing.
TEST_F(BatchRunTest, ARunEndsWithOneFlushOfTheFileSystem) {
  int flushes = 0;
  dos::testing::FailingDisk disk([&](dos::Op op, std::string_view) {
    flushes += op == dos::Op::kSync;
    return 0;
  });
  RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
  EXPECT_EQ(flushes, 0);
  for (const char* name : {"A.PAS", "B.PAS", "C.INC"}) dir.Put(name, "x\r");
  RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(dir.Get("B.PAS"), "x\r\n");
}

TEST_F(BatchRunTest, ManyFilesAreAllProcessed) {
  const auto name = [](int i) {
    return std::string("F").append(std::to_string(i)).append(".PAS");
  };
  for (int i = 0; i < 520; ++i) dir.Put(name(i), "x\r");
  RunOrEnd(settings, dictionary);
  for (int i = 0; i < 520; ++i) {
    ASSERT_EQ(dir.Get(name(i)), "x\r\n") << i;
  }
}

using BatchRunDeathTest = BatchRunTest;

TEST_F(BatchRunDeathTest, ReadOnlyInputFailsAtTheEraseAndStaysAsItWas) {
  dir.Put("A.PAS", "a\r");
  dir.Chmod("A.PAS", 0444);
  EXPECT_EXIT(RunOrEnd(settings, dictionary), ::testing::ExitedWithCode(5),
              "Runtime error 5 at Erase\\.");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r");
  EXPECT_EQ(dir.Mode("A.PAS"), 0444u);
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

TEST_F(BatchRunDeathTest, ExistingTempIsNeverEmptied) {
  dir.Put("A.PAS", "a\r");
  dir.Put("TEMP.PAS", "only copy\r\n");
  EXPECT_EXIT(RunOrEnd(settings, dictionary), ::testing::ExitedWithCode(80),
              "Runtime error 80 at ");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r");
  EXPECT_EQ(dir.Get("TEMP.PAS"), "only copy\r\n");
}

TEST_F(BatchRunDeathTest, DiskFullLeavesTheInputUnchanged) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  dir.Put("A.PAS", text);
  EXPECT_EXIT(
      {
        int flushes = 0;
        dos::testing::FailingDisk disk([&](dos::Op op, std::string_view) {
          return op == dos::Op::kWrite && ++flushes > 2 ? runtime::kDiskWrite
                                                        : 0;
        });
        RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
      },
      ::testing::ExitedWithCode(101), "Runtime error 101 at ");
  EXPECT_EQ(dir.Get("A.PAS"), text);
}

TEST_F(BatchRunDeathTest, FailedRenameLeavesTheInputAsItWas) {
  dir.Put("A.PAS", "a\r");
  EXPECT_EXIT(
      {
        dos::testing::FailingDisk disk([](dos::Op op, std::string_view) {
          return op == dos::Op::kRename ? runtime::kAccessDenied : 0;
        });
        RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
      },
      ::testing::ExitedWithCode(5), "Runtime error 5 at Rename\\.");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Someone who cannot give a file its owner back makes the new file their
// own, without the set-user-ID and set-group-ID bits: a rewrite never makes
// a privileged program of another user's file.
TEST_F(BatchRunDeathTest, AFileWhoseOwnerCannotBeKeptLosesItsSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as two users needs root";
  dir.Put("A.PAS", "a\r");
  const std::string path = dir.path() + "/A.PAS";
  ASSERT_EQ(::chown(path.c_str(), 12346, 12346), 0);
  ASSERT_EQ(::chmod(path.c_str(), 06777), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setgid(12345) != 0 ||
            ::setuid(12345) != 0) {
          std::exit(1);
        }
        RunOrEnd(settings, dictionary);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
  ExpectOwnership(path, 12345, 12345, 0777);
}

TEST_F(BatchRunDeathTest, AFailedFlushIsReported) {
  dir.Put("A.PAS", "a\r");
  EXPECT_EXIT(
      {
        dos::testing::FailingDisk disk([](dos::Op op, std::string_view) {
          return op == dos::Op::kSync ? runtime::kDiskWrite : 0;
        });
        RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
      },
      ::testing::ExitedWithCode(101),
      "Runtime error 101 at Close\\.\nThe disk reported a write error when "
      "the rewritten files were flushed to it: every file was put in place");
  EXPECT_EQ(dir.Get("A.PAS"), "a\r\n");
}

TEST_F(BatchRunDeathTest, MissingInputChangesNothing) {
  EXPECT_EXIT(RewriteOrEnd("GONE.PAS", settings, dictionary),
              ::testing::ExitedWithCode(2), "Runtime error 2 at ");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

}  // namespace

}  // namespace kavendor
