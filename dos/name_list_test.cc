// Lookups given a listing of the directory give what the scans give:
// case variants found, the smallest of several, a name with a dot behind, a
// name erased after the listing was read not reported, a name created since
// in the spelling asked for found.
#include "dos/name_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"
#include "dos/text_file.h"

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
  for (const char* name :
       {"Alpha.PAS", "beta.pas", "GAMMA.INC", "gamma.inc", "Gamma.inc",
        "Delta.", "keep.pas", "M\xC3\xBCll.pas", "\xC3\x84rger.inc"}) {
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

// A work file created exclusively with the listing of its directory (which
// then looks up only the other spellings) fails wherever it fails with a
// scan: on a name in another case, on the exact name made after the
// listing was read, on a link of that name; in a directory below too.
TEST_F(NameListTest, ExclusiveCreationFailsOnEveryNameTheScanWouldFind) {
  MakeDir("Sub");
  struct Case {
    const char* name;   // created exclusively
    const char* there;  // what holds a name before (the listing sees it)
    const char* since;  // and after the listing was read
    bool link;          // since is a dangling link
    int created;
  };
  const Case cases[] = {
      {"TEMP.PAS", nullptr, nullptr, false, kOk},
      {"TEMP.PAS", "temp.pas", nullptr, false, runtime::kFileExists},
      {"TEMP.PAS", nullptr, "TEMP.PAS", false, runtime::kFileExists},
      {"TEMP.PAS", nullptr, "TEMP.PAS", true, runtime::kFileExists},
      {"Sub\\TEMP.PAS", "Sub/Temp.Pas", nullptr, false, runtime::kFileExists},
      {"Sub\\TEMP.PAS", nullptr, nullptr, false, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.there ? c.there : "") + " " +
                 (c.since ? c.since : ""));
    for (const bool listed : {false, true}) {
      if (c.there != nullptr) WriteBytes(c.there, "old");
      const DirectoryListing list(path::DirectoryPart(c.name));
      if (c.since != nullptr && c.link) {
        ASSERT_EQ(::symlink("NOWHERE", Path(c.since).c_str()), 0);
      } else if (c.since != nullptr) {
        WriteBytes(c.since, "old");
      }
      TextFile work;
      work.Assign(c.name, listed ? &list : nullptr);
      EXPECT_EQ(work.CreateNew(), c.created) << listed;
      work.Close();
      for (const char* n :
           {"TEMP.PAS", "temp.pas", "Sub/TEMP.PAS", "Sub/Temp.Pas"}) {
        ::unlink(Path(n).c_str());
      }
    }
  }
}

}  // namespace
}  // namespace dos
