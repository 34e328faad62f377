// The write-back of a keyword file failing at each of its steps: the keyword
// file keeps its words, and the work file TP.$$$ the load created is removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "dictionary/woerterbuch.h"
#include "platform/dos_error.h"
#include "platform/scratch_dir_test_util.h"

namespace {

const std::string kAlt = "b\nB\na\n";
const std::string kAufgeraeumt = "a\r\nb\r\n";

enum class Arbeit { kKeine, kFremd };

struct Fall {
  const char* name;
  dos::Op op;  // fails at its first call after the open; kOpen: no fault
  int fehler;
  Arbeit arbeit;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

const Fall kFaelle[] = {
    {"WorkFileCannotBeCreated", dos::Op::kCreate, dos::kAccessDenied,
     Arbeit::kKeine},
    {"DiskFull", dos::Op::kWrite, dos::kDiskWrite, Arbeit::kKeine},
    {"EraseFails", dos::Op::kErase, dos::kAccessDenied, Arbeit::kKeine},
    {"RenameFails", dos::Op::kRename, dos::kAccessDenied, Arbeit::kKeine},
    {"ReadOnlyKeywordFile", dos::Op::kOpen, dos::kAccessDenied, Arbeit::kKeine},
    {"WorkFileExists", dos::Op::kOpen, dos::kFileExists, Arbeit::kFremd},
};

class WriteBackFaultDeathTest : public dos::testing::ScratchDir,
                                public ::testing::WithParamInterface<Fall> {};

TEST_P(WriteBackFaultDeathTest, KeepsTheWordsInOneOfTheTwoFiles) {
  const Fall& f = GetParam();
  WriteBytes("TP.KEY", kAlt);
  if (f.fehler == dos::kAccessDenied && f.op == dos::Op::kOpen) {
    MakeReadOnly("TP.KEY");
  }
  if (f.arbeit == Arbeit::kFremd) WriteBytes("TP.$$$", "fremd\r\n");
  EXPECT_EXIT(
      {
        bool offen = false;
        dos::SetFaultHook([&](dos::Op op, std::string_view) {
          offen = offen || op == dos::Op::kOpen;
          return offen && op == f.op && op != dos::Op::kOpen ? f.fehler : 0;
        });
        Woerterbuch wb(800);
        bool geladen = false;
        Lese_Schluessel(wb, "TP.KEY", geladen);
        std::exit(0);
      },
      ::testing::ExitedWithCode(f.fehler),
      "Runtime error " + std::to_string(f.fehler) + " at Save_Keys\\.");
  EXPECT_EQ(ReadBytes("TP.KEY"), kAlt);
  switch (f.arbeit) {
    case Arbeit::kKeine:
      EXPECT_FALSE(Exists("TP.$$$"));
      break;
    case Arbeit::kFremd:
      EXPECT_EQ(ReadBytes("TP.$$$"), "fremd\r\n");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, WriteBackFaultDeathTest, ::testing::ValuesIn(kFaelle),
    [](const ::testing::TestParamInfo<Fall>& info) { return info.param.name; });

using WriteBackRaceDeathTest = dos::testing::ScratchDir;

// Another program saves the keyword file while it is being loaded: the
// newer file stays, and the load ends with its report.
TEST_F(WriteBackRaceDeathTest, AKeywordFileSavedAnewMeanwhileStays) {
  WriteBytes("TP.KEY", kAlt);
  EXPECT_EXIT(
      {
        dos::SetFaultHook([this](dos::Op op, std::string_view) {
          if (op == dos::Op::kCreate) {
            WriteBytes("TP.NEU", "neu\r\n");
            std::rename(Path("TP.NEU").c_str(), Path("TP.KEY").c_str());
          }
          return 0;
        });
        Woerterbuch wb(800);
        bool geladen = false;
        Lese_Schluessel(wb, "TP.KEY", geladen);
        std::exit(0);
      },
      ::testing::ExitedWithCode(dos::kSharingViolation),
      "Runtime error 32 at Save_Keys\\.");
  EXPECT_EQ(ReadBytes("TP.KEY"), "neu\r\n");
  EXPECT_FALSE(Exists("TP.$$$"));
}

// Another program working in the keyword file's directory: the load waits
// a moment, then ends with error 33, the file untouched.
TEST_F(WriteBackRaceDeathTest, ALockedDirectoryIsLeftAlone) {
  WriteBytes("TP.KEY", kAlt);
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EXIT(
      {
        Woerterbuch wb(800);
        bool geladen = false;
        Lese_Schluessel(wb, "TP.KEY", geladen);
        std::exit(0);
      },
      ::testing::ExitedWithCode(dos::kLockViolation),
      "Runtime error 33 at Lock\\.");
  ::close(fd);
  EXPECT_EQ(ReadBytes("TP.KEY"), kAlt);
  EXPECT_FALSE(Exists("TP.$$$"));
}

class WriteBackTest : public dos::testing::ScratchDir {};

TEST_F(WriteBackTest, KeepsTheNameAsOnDiskAndThePermissionBits) {
  MakeDir("DATEN");
  WriteBytes("DATEN/tp.key", kAlt);
  ASSERT_EQ(::chmod(Path("DATEN/tp.key").c_str(), 0640), 0);
  Woerterbuch wb(800);
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "daten\\TP.KEY", geladen),
            Ladeergebnis::kGelesen);
  EXPECT_EQ(ReadBytes("DATEN/tp.key"), kAufgeraeumt);
  struct stat st {};
  ASSERT_EQ(::stat(Path("DATEN/tp.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(Exists("DATEN/TP.KEY"));
  EXPECT_FALSE(Exists("DATEN/TP.$$$"));
  EXPECT_FALSE(Exists("daten/TP.$$$"));
}

TEST_F(WriteBackTest, AKeywordFileNamedLikeAWorkFile) {
  WriteBytes("X.$$$", kAlt);
  Woerterbuch wb(800);
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "X.$$$", geladen), Ladeergebnis::kGelesen);
  EXPECT_EQ(ReadBytes("X.$$$"), kAufgeraeumt);
  EXPECT_FALSE(Exists("X.$$_"));
}

}  // namespace
