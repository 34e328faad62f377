// Lookups while a listing of the directory is held give what the scans give:
// case variants found, the smallest of several, a name with a dot behind, a
// name erased after the listing was read not reported, a name created since
// in the spelling asked for found.
#include "platform/namensliste.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/scratch_dir_test_util.h"

namespace dos {
namespace {

class NamenslisteTest : public testing::ScratchDir {};

std::string Suche(std::string_view muster, std::uint8_t attr) {
  std::string ergebnis;
  SearchRec rec;
  for (int e = FindFirst(muster, attr, rec); e == kOk; e = FindNext(rec)) {
    ergebnis += rec.Name + "/" + std::to_string(rec.Attr) + " ";
  }
  return ergebnis;
}

std::string Aufgeloest(std::string_view name) {
  std::string pfad;
  const int e = ResolvePath(name, pfad);
  return std::to_string(e) + " " + pfad;
}

TEST_F(NamenslisteTest, HeldListingAnswersAsTheScan) {
  for (const char* name : {"Alpha.PAS", "beta.pas", "GAMMA.INC", "gamma.inc",
                           "Gamma.inc", "Delta.", "keep.pas",
                           "M\xC3\xBCll.pas"}) {
    WriteBytes(name, "x");
  }
  MakeDir("Sub");
  const char* const fragen[] = {"ALPHA.PAS", "alpha.pas", "BETA.PAS",
                                "Gamma.Inc", "gamma.inc", "DELTA",
                                "DELTA.", "EPSILON.PAS", "NONE.PAS", "SUB",
                                "KEEP.PAS", "Sub\\Alpha.PAS",
                                // as typed on the screen, in code page 437
                                "M\x81LL.PAS"};
  std::vector<std::string> gehalten;
  {
    const Namensliste_Gehalten liste;
    // Changes after the listing was read.
    ASSERT_EQ(::unlink("beta.pas"), 0);
    WriteBytes("EPSILON.PAS", "y");
    for (const char* f : fragen) {
      gehalten.push_back(Suche(f, 0) + "| " + Suche(f, kAttrDirectory) + "| " +
                         Aufgeloest(f));
    }
    // What the held listing cannot show: a name created since in another
    // spelling than the one asked for.  (This also shows that the answers
    // above came from the held listing.)
    WriteBytes("zeta.pas", "z");
    EXPECT_EQ(Suche("ZETA.PAS", 0), "");
  }
  EXPECT_EQ(Suche("ZETA.PAS", 0), "zeta.pas/0 ");
  for (std::size_t i = 0; i < std::size(fragen); ++i) {
    EXPECT_EQ(gehalten[i], Suche(fragen[i], 0) + "| " +
                               Suche(fragen[i], kAttrDirectory) + "| " +
                               Aufgeloest(fragen[i]))
        << fragen[i];
  }
  // The scans themselves, for the record of what is compared.
  EXPECT_EQ(Suche("gamma.INC", 0), "GAMMA.INC/0 Gamma.inc/0 gamma.inc/0 ");
  EXPECT_EQ(Suche("BETA.PAS", 0), "");
  EXPECT_EQ(Aufgeloest("gamma.INC"), "0 " + Path("GAMMA.INC"));
  EXPECT_EQ(Aufgeloest("M\x81LL.PAS"), "0 " + Path("M\xC3\xBCll.pas"));
}

}  // namespace
}  // namespace dos
