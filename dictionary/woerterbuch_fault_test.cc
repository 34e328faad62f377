// The write-back of a keyword file failing at each of its steps: the words
// are always held by the keyword file or by its work file TP.$$$.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dictionary/woerterbuch.h"
#include "platform/dos_error.h"
#include "platform/scratch_dir_test_util.h"

namespace {

const std::string kAlt = "b\nB\na\n";
const std::string kAufgeraeumt = "a\r\nb\r\n";

enum class Arbeit { kKeine, kLeer, kGanz, kFremd };

struct Fall {
  const char* name;
  dos::Op op;  // fails at its first call after the open; kOpen: no fault
  int fehler;
  bool schluessel_alt;  // else the keyword file is gone
  Arbeit arbeit;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

const Fall kFaelle[] = {
    {"WorkFileCannotBeCreated", dos::Op::kCreate, dos::kAccessDenied, true,
     Arbeit::kKeine},
    {"DiskFull", dos::Op::kWrite, dos::kDiskWrite, true, Arbeit::kLeer},
    {"EraseFails", dos::Op::kErase, dos::kAccessDenied, true, Arbeit::kGanz},
    {"RenameFails", dos::Op::kRename, dos::kAccessDenied, false,
     Arbeit::kGanz},
    {"ReadOnlyKeywordFile", dos::Op::kOpen, dos::kAccessDenied, true,
     Arbeit::kKeine},
    {"WorkFileExists", dos::Op::kOpen, dos::kFileExists, true, Arbeit::kFremd},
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
  if (f.schluessel_alt) {
    EXPECT_EQ(ReadBytes("TP.KEY"), kAlt);
  } else {
    EXPECT_FALSE(Exists("TP.KEY"));
  }
  switch (f.arbeit) {
    case Arbeit::kKeine:
      EXPECT_FALSE(Exists("TP.$$$"));
      break;
    case Arbeit::kLeer:
      EXPECT_EQ(ReadBytes("TP.$$$"), "");
      break;
    case Arbeit::kGanz:
      EXPECT_EQ(ReadBytes("TP.$$$"), kAufgeraeumt);
      break;
    case Arbeit::kFremd:
      EXPECT_EQ(ReadBytes("TP.$$$"), "fremd\r\n");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, WriteBackFaultDeathTest, ::testing::ValuesIn(kFaelle),
    [](const ::testing::TestParamInfo<Fall>& info) { return info.param.name; });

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
