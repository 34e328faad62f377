// The write-back of a keyword file failing at each of its steps: the keyword
// file keeps its words, and the work file TP.$$$ the load created is removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "dos/failing_disk_test_util.h"
#include "dos/scratch_dir_test_util.h"
#include "keyword_file/keyword_file.h"
#include "keyword_file/load_test_util.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "tests/file_attributes.h"

namespace keyword_file {

namespace {

const std::string kOld = "b\nB\na\n";
const std::string kTidied = "a\r\nb\r\n";

enum class WorkFile { kNone, kForeign };

struct Case {
  const char* name;
  dos::Op op;  // fails at its first call after the open; kOpen: no fault
  int error;
  WorkFile work;
};

void PrintTo(const Case& f, std::ostream* os) { *os << f.name; }

const Case kCases[] = {
    {"WorkFileCannotBeCreated", dos::Op::kCreate, runtime::kAccessDenied,
     WorkFile::kNone},
    {"DiskFull", dos::Op::kWrite, runtime::kDiskWrite, WorkFile::kNone},
    {"AttributesCannotBeGiven", dos::Op::kAttributes, runtime::kDiskWrite,
     WorkFile::kNone},
    {"EraseFails", dos::Op::kErase, runtime::kAccessDenied, WorkFile::kNone},
    {"RenameFails", dos::Op::kRename, runtime::kAccessDenied, WorkFile::kNone},
    {"ReadOnlyKeywordFile", dos::Op::kOpen, runtime::kAccessDenied,
     WorkFile::kNone},
    {"WorkFileExists", dos::Op::kOpen, runtime::kFileExists,
     WorkFile::kForeign},
};

class WriteBackFaultDeathTest : public dos::testing::ScratchDir,
                                public ::testing::WithParamInterface<Case> {};

TEST_P(WriteBackFaultDeathTest, KeepsTheWordsInOneOfTheTwoFiles) {
  const Case& f = GetParam();
  WriteBytes("TP.KEY", kOld);
  if (f.error == runtime::kAccessDenied && f.op == dos::Op::kOpen) {
    MakeReadOnly("TP.KEY");
  }
  if (f.work == WorkFile::kForeign) WriteBytes("TP.$$$", "fremd\r\n");
  EXPECT_EXIT(
      {
        bool open_flag = false;
        dos::testing::FailingDisk disk([&](dos::Op op, std::string_view) {
          open_flag = open_flag || op == dos::Op::kOpen;
          return open_flag && op == f.op && op != dos::Op::kOpen ? f.error : 0;
        });
        dictionary::Dictionary dictionary(800);
        bool loaded = false;
        LoadOrEnd(dictionary, "TP.KEY", loaded, nullptr, disk);
        std::exit(0);
      },
      ::testing::ExitedWithCode(f.error),
      "Runtime error " + std::to_string(f.error) + " at Save_Keys\\.");
  EXPECT_EQ(ReadBytes("TP.KEY"), kOld);
  switch (f.work) {
    case WorkFile::kNone:
      EXPECT_FALSE(Exists("TP.$$$"));
      break;
    case WorkFile::kForeign:
      EXPECT_EQ(ReadBytes("TP.$$$"), "fremd\r\n");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, WriteBackFaultDeathTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

using WriteBackRaceDeathTest = dos::testing::ScratchDir;

// Another program saves the keyword file while it is being loaded: the
// newer file stays, and the load ends with its report.
TEST_F(WriteBackRaceDeathTest, AKeywordFileSavedAnewMeanwhileStays) {
  WriteBytes("TP.KEY", kOld);
  EXPECT_EXIT(
      {
        dos::testing::FailingDisk disk([this](dos::Op op, std::string_view) {
          if (op == dos::Op::kCreate) {
            WriteBytes("TP.NEU", "neu\r\n");
            std::rename(Path("TP.NEU").c_str(), Path("TP.KEY").c_str());
          }
          return 0;
        });
        dictionary::Dictionary dictionary(800);
        bool loaded = false;
        LoadOrEnd(dictionary, "TP.KEY", loaded, nullptr, disk);
        std::exit(0);
      },
      ::testing::ExitedWithCode(runtime::kSharingViolation),
      "Runtime error 32 at Save_Keys\\.");
  EXPECT_EQ(ReadBytes("TP.KEY"), "neu\r\n");
  EXPECT_FALSE(Exists("TP.$$$"));
}

// Another program working in the keyword file's directory: the load waits
// a moment, then ends with error 33, the file untouched.
TEST_F(WriteBackRaceDeathTest, ALockedDirectoryIsLeftAlone) {
  WriteBytes("TP.KEY", kOld);
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EXIT(
      {
        dictionary::Dictionary dictionary(800);
        bool loaded = false;
        LoadOrEnd(dictionary, "TP.KEY", loaded);
        std::exit(0);
      },
      ::testing::ExitedWithCode(runtime::kLockViolation),
      "Runtime error 33 at Lock\\.");
  ::close(fd);
  EXPECT_EQ(ReadBytes("TP.KEY"), kOld);
  EXPECT_FALSE(Exists("TP.$$$"));
}

class WriteBackTest : public dos::testing::ScratchDir {};

TEST_F(WriteBackTest, KeepsTheNameAsOnDiskAndThePermissionBits) {
  MakeDir("DATEN");
  WriteBytes("DATEN/tp.key", kOld);
  ASSERT_EQ(::chmod(Path("DATEN/tp.key").c_str(), 0640), 0);
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  ASSERT_EQ(LoadOrEnd(dictionary, "daten\\TP.KEY", loaded), LoadResult::kRead);
  EXPECT_EQ(ReadBytes("DATEN/tp.key"), kTidied);
  struct stat st {};
  ASSERT_EQ(::stat(Path("DATEN/tp.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(Exists("DATEN/TP.KEY"));
  EXPECT_FALSE(Exists("DATEN/TP.$$$"));
  EXPECT_FALSE(Exists("daten/TP.$$$"));
}

TEST_F(WriteBackTest, KeepsTheAttributesAndTheAcl) {
  WriteBytes("TP.KEY", kOld);
  if (!HoldsAttributesAndAcls(root_)) {
    GTEST_SKIP() << "the file system of " << root_
                 << " holds no user attributes or no ACLs";
  }
  ASSERT_TRUE(SetAcl(Path("TP.KEY"), kAclBeyondTheGroup));
  ASSERT_TRUE(SetAttribute(Path("TP.KEY"), "user.origin", "keys"));
  const std::string acl = AclText(Path("TP.KEY"));
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  ASSERT_EQ(LoadOrEnd(dictionary, "TP.KEY", loaded), LoadResult::kRead);
  EXPECT_EQ(ReadBytes("TP.KEY"), kTidied);
  EXPECT_EQ(Attribute(Path("TP.KEY"), "user.origin"), std::string("keys"));
  EXPECT_EQ(AclText(Path("TP.KEY")), acl);
}

// Too many open files at the write-back is said as what it is, with the
// limit to raise, never as a read-only file.
TEST_F(WriteBackTest, TooManyOpenFilesAdvisesRaisingTheLimit) {
  WriteBytes("TP.KEY", kOld);
  dos::testing::FailingDisk disk([](dos::Op op, std::string_view) {
    return op == dos::Op::kCreate ? runtime::kTooManyOpenFiles : 0;
  });
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  const KeysLoaded load = LoadKeywordFile(dictionary, "TP.KEY", loaded, disk);
  EXPECT_EQ(load.result, LoadResult::kFailed);
  EXPECT_EQ(runtime::ReportOf(load.status),
            "Runtime error 4 at Save_Keys.\nThe keyword file TP.KEY cannot be "
            "written back tidied: too many files are open, beyond the limit "
            "of open files of this process; it is unchanged. Raise the limit "
            "(ulimit -n), then start again.\n");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(ReadBytes("TP.KEY"), kOld);
  EXPECT_FALSE(Exists("TP.$$$"));
}

TEST_F(WriteBackTest, AKeywordFileNamedLikeAWorkFile) {
  WriteBytes("X.$$$", kOld);
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  ASSERT_EQ(LoadOrEnd(dictionary, "X.$$$", loaded), LoadResult::kRead);
  EXPECT_EQ(ReadBytes("X.$$$"), kTidied);
  EXPECT_FALSE(Exists("X.$$_"));
}

}  // namespace

}  // namespace keyword_file
