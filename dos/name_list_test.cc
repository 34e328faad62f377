// Lookups given a listing of the directory give what the scans give:
// case variants found, the smallest of several, a name with a dot behind, a
// name erased after the listing was read not reported, a name created since
// in the spelling asked for found.
#include "dos/name_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"

namespace dos {

using runtime::kOk;
namespace {

class NameListTest : public testing::ScratchDir {};

std::string Find(std::string_view pattern, std::uint8_t attr,
                 const DirectoryListing* listing = nullptr) {
  std::string result;
  SearchRec rec;
  for (int e = FindFirst(pattern, attr, rec, listing); e == kOk;
       e = FindNext(rec)) {
    result += rec.name + "/" + std::to_string(rec.attr) + " ";
  }
  return result;
}

std::string Resolved(std::string_view name,
                     const DirectoryListing* listing = nullptr) {
  std::string path;
  const int e = ResolvePath(name, path, listing);
  return std::to_string(e) + " " + path;
}

TEST_F(NameListTest, HeldListingAnswersAsTheScan) {
  for (const char* name : {"Alpha.PAS", "beta.pas", "GAMMA.INC", "gamma.inc",
                           "Gamma.inc", "Delta.", "keep.pas",
                           "M\xC3\xBCll.pas", "\xC3\x84rger.inc"}) {
    WriteBytes(name, "x");
  }
  MakeDir("Sub");
  const char* const queries[] = {
      "ALPHA.PAS", "alpha.pas", "BETA.PAS", "Gamma.Inc", "gamma.inc", "DELTA",
      "DELTA.", "EPSILON.PAS", "NONE.PAS", "SUB", "KEEP.PAS", "Sub\\Alpha.PAS",
      // as typed on the screen, in code page 437, in either letter case
      "M\x81LL.PAS", "M\x9ALL.PAS", "m\x81ll.pas", "\x84RGER.INC"};
  std::vector<std::string> held;
  {
    const DirectoryListing list;
    // Changes after the listing was read.
    ASSERT_EQ(::unlink("beta.pas"), 0);
    WriteBytes("EPSILON.PAS", "y");
    for (const char* f : queries) {
      held.push_back(Find(f, 0, &list) + "| " + Find(f, kAttrDirectory, &list) +
                     "| " + Resolved(f, &list));
    }
    // What the listing cannot show: a name created since in another
    // spelling than the one asked for.  (This also shows that the answers
    // above came from the listing.)
    WriteBytes("zeta.pas", "z");
    EXPECT_EQ(Find("ZETA.PAS", 0, &list), "");
    EXPECT_EQ(Resolved("ZETA.PAS", &list), "0 " + Path("ZETA.PAS"));
    // A lookup not given the listing scans while the listing lives.
    EXPECT_EQ(Find("ZETA.PAS", 0), "zeta.pas/0 ");
    EXPECT_EQ(Resolved("ZETA.PAS"), "0 " + Path("zeta.pas"));
  }
  EXPECT_EQ(Find("ZETA.PAS", 0), "zeta.pas/0 ");
  for (std::size_t i = 0; i < std::size(queries); ++i) {
    EXPECT_EQ(held[i], Find(queries[i], 0) + "| " +
                           Find(queries[i], kAttrDirectory) + "| " +
                           Resolved(queries[i]))
        << queries[i];
  }
  // The scans themselves, for the record of what is compared.
  EXPECT_EQ(Find("gamma.INC", 0), "GAMMA.INC/0 Gamma.inc/0 gamma.inc/0 ");
  EXPECT_EQ(Find("BETA.PAS", 0), "");
  EXPECT_EQ(Resolved("gamma.INC"), "0 " + Path("GAMMA.INC"));
  EXPECT_EQ(Resolved("M\x81LL.PAS"), "0 " + Path("M\xC3\xBCll.pas"));
  // Umlauts typed in the other case find the name too, as DOS compares them.
  EXPECT_EQ(Resolved("M\x9ALL.PAS"), "0 " + Path("M\xC3\xBCll.pas"));
  EXPECT_EQ(Resolved("\x84rger.INC"), "0 " + Path("\xC3\x84rger.inc"));
  // Two UTF-8 names whose bytes only look alike under that folding stay apart.
  EXPECT_EQ(Resolved("\xC3\x8Erger.inc"), "0 " + Path("\xC3\x8Erger.inc"));
}

}  // namespace
}  // namespace dos
