#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"
#include "runtime/errors.h"

namespace dos {

using runtime::kInvalidDrive;
using runtime::kNoMoreFiles;
using runtime::kOk;
using runtime::kPathNotFound;
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchesPattern, MatchesNameAndExtensionApart) {
  const std::vector<MatchCase> cases = {
      {"*.PAS", "DEMO.PAS", true},
      {"*.PAS", "demo.pas", true},
      {"*.PAS", "DEMO.PASX", false},
      {"*.PAS", "DEMO.PA", false},
      {"*.PAS", "DEMO", false},
      {"*.PAS", "A.B.PAS", true},
      {"*.INC", "DEMO.PAS", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "README", true},
      {"*", "A.B", false},
      {"*.", "README", true},
      {"*.   ", "README", true},
      {"*.   ", "README.TXT", false},
      {"TP?.KEY", "TP.KEY", true},
      {"TP?.KEY", "TPX.KEY", true},
      {"TP?.KEY", "TPXY.KEY", false},
      {"T?P.KEY", "TP.KEY", false},
      {"????????.???", "A.B", true},
      {"?.PAS", "AB.PAS", false},
      {"D*", "DEMO.PAS", false},
      {"D*.*", "DEMO.PAS", true},
      {"D*X.PAS", "DEMO.PAS", true},  // '*' takes the rest of the part
      {"DEMO.PAS", "DEMO.PAS", true},
      {"DEMO.PAS", "DEM.PAS", false},
      {"DEMO.PAS", "DEMOS.PAS", false},
      {"demo.pas", "DEMO.PAS", true},
      {"DEMO    .PAS", "DEMO.PAS", true},
      {"LANGERNAME.PASCAL", "langername.pascal", true},
      {"LANGERN.PAS", "LANGERNAME.PAS", false},
      {"*.PASCAL", "x.pascal", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.PAS", "..", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches)
        << c.pattern << " against " << c.name;
  }
}

class FindTest : public testing::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    MakeDir("c/TP/Sub.PAS");
    MakeDir("c/TP/.git");
    WriteBytes("c/TP/B.PAS", "12345");
    WriteBytes("c/TP/a.pas", "");
    WriteBytes("c/TP/R.PAS", "");
    MakeReadOnly("c/TP/R.PAS");
    WriteBytes("c/TP/.versteckt.pas", "");
    WriteBytes("c/TP/X.INC", "");
    WriteBytes("c/TP/langername.pascal", "");
    WriteBytes("c/TOP.PAS", "");
    ASSERT_EQ(::mkfifo(Path("c/TP/ROHR.PAS").c_str(), 0644), 0);
  }

  // Every name a search delivers, in the order delivered.
  std::vector<std::string> Names(const std::string& pattern, std::uint8_t attr,
                                 int expected_first = kOk) {
    SearchRec rec;
    std::vector<std::string> names;
    int e = FindFirst(pattern, attr, rec);
    EXPECT_EQ(e, expected_first) << pattern;
    while (e == kOk) {
      names.push_back(rec.name);
      e = FindNext(rec);
    }
    EXPECT_EQ(e, expected_first == kOk ? kNoMoreFiles : expected_first);
    if (e == kNoMoreFiles) {
      EXPECT_EQ(FindNext(rec), kNoMoreFiles);
    }
    return names;
  }

  using NameVector = std::vector<std::string>;
};

TEST_F(FindTest, FindsOrdinaryFilesInByteOrder) {
  ASSERT_EQ(::chdir(Path("c/TP").c_str()), 0);
  EXPECT_EQ(Names("*.PAS", 0), (NameVector{"B.PAS", "R.PAS", "a.pas"}));
  EXPECT_EQ(Names("*.INC", 0), NameVector{"X.INC"});
  EXPECT_EQ(Names("*.*", 0), (NameVector{"B.PAS", "R.PAS", "X.INC", "a.pas",
                                         "langername.pascal"}));
  EXPECT_EQ(Names("*.BAK", 0, kNoMoreFiles), NameVector{});
}

TEST_F(FindTest, ReportsAttributesAndSize) {
  ASSERT_EQ(::chdir(Path("c/TP").c_str()), 0);
  SearchRec rec;
  ASSERT_EQ(FindFirst("B.PAS", 0, rec), kOk);
  EXPECT_EQ(rec.name, "B.PAS");
  EXPECT_EQ(rec.size, 5u);
  EXPECT_EQ(rec.attr, 0);
  ASSERT_EQ(FindFirst("r.pas", 0, rec), kOk);
  EXPECT_EQ(rec.name, "R.PAS");
  EXPECT_EQ(rec.attr, kAttrReadOnly);
  ASSERT_EQ(FindFirst("SUB.PAS", kAttrDirectory, rec), kOk);
  EXPECT_EQ(rec.name, "Sub.PAS");
  EXPECT_EQ(rec.attr, kAttrDirectory);
}

TEST_F(FindTest, DirectoriesOnlyWithTheDirectoryAttribute) {
  ASSERT_EQ(::chdir(Path("c/TP").c_str()), 0);
  EXPECT_EQ(Names("*.PAS", kAttrDirectory),
            (NameVector{"B.PAS", "R.PAS", "Sub.PAS", "a.pas"}));
  EXPECT_EQ(Names("*.*", kAttrDirectory),
            (NameVector{".", "..", "B.PAS", "R.PAS", "Sub.PAS", "X.INC",
                        "a.pas", "langername.pascal"}));
}

TEST_F(FindTest, NoDotEntriesAtTheRootOfADriveOrOfTheHost) {
  MapDrive('C', "c");
  EXPECT_EQ(Names("C:\\*.*", kAttrDirectory), (NameVector{"TOP.PAS", "TP"}));
  EXPECT_EQ(Names("C:\\TP\\..\\*.*", kAttrDirectory),
            (NameVector{"TOP.PAS", "TP"}));
  EXPECT_EQ(Names("C:\\TP\\*.", kAttrDirectory), (NameVector{".", ".."}));
  SearchRec rec;
  ASSERT_EQ(FindFirst("/*.*", kAttrDirectory, rec), kOk);
  for (int e = kOk; e == kOk; e = FindNext(rec)) {
    EXPECT_NE(rec.name[0], '.') << rec.name;
  }
}

TEST_F(FindTest, PatternWithADirectoryPart) {
  MapDrive('C', "c");
  EXPECT_EQ(Names("c/tp/*.inc", 0), NameVector{"X.INC"});
  EXPECT_EQ(Names("C:\\tp\\*.INC", 0), NameVector{"X.INC"});
  EXPECT_EQ(Names("C:*.PAS", 0),
            NameVector{"TOP.PAS"});  // C is still at its root
  EXPECT_EQ(Names("FEHLT\\*.PAS", 0, kPathNotFound), NameVector{});
  EXPECT_EQ(Names("Q:\\*.PAS", 0, kInvalidDrive), NameVector{});
  ASSERT_EQ(ChDir("C:\\TP"), kOk);
  EXPECT_EQ(Names("C:*.PAS", 0), (NameVector{"B.PAS", "R.PAS", "a.pas"}));
  EXPECT_EQ(Names("sub.pas\\*.*", 0, kNoMoreFiles), NameVector{});
  EXPECT_EQ(Names("..\\*.PAS", 0), NameVector{"TOP.PAS"});
  EXPECT_EQ(Names("B.PAS\\*.PAS", 0, kPathNotFound), NameVector{});
}

}  // namespace
}  // namespace dos
