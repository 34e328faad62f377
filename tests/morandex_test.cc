// morandex as a whole: the program is run on a mapped drive C with its keys
// on standard input; the files it leaves and the snapshots of the screen it
// prints on standard output are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bilder.h"
#include "tests/test_dir.h"

namespace {

const std::string kProgramm = std::string(KAV_BINARY_DIR) + "/morandex";
const std::string kUe = "\xC3\xBC";  // the ü of the screen, as UTF-8
constexpr char kEsc = '\x1b';
const std::string kLoeschen = "\x19";  // Ctrl+Y clears the field
const std::string D = "\x04";

struct Ergebnis {
  int status = -1;
  std::vector<Bild> bilder;
  std::string fehler;
};

bool Zeigt(const std::vector<Bild>& bilder, std::size_t reihe,
           const std::string& text) {
  for (const Bild& b : bilder) {
    if (b.size() > reihe && b[reihe] == text) return true;
  }
  return false;
}

std::string Heute() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm t{};
  localtime_r(&jetzt, &t);
  return std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." +
         std::to_string(t.tm_year + 1900);
}

std::string Kopf(const std::string& datum, const std::string& pfad) {
  return ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n"
         ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom " +
         datum + "\tSeite - # -\tDatei : " + pfad + "\r\n";
}

class MorandexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgramm)) << kProgramm;
    std::filesystem::create_directories(dir.path() + "/arbeit");
    std::filesystem::create_directories(dir.path() + "/c/TP/PROGRAMM");
    dir.Put("c/TP/DATEN/TP.KEY", "begin\r\nEND\r\n");
  }

  // Runs morandex, started in arbeit/ (which holds no TP.KEY, so the
  // dictionary comes from C:\tp\daten\tp.key), on the keys.  The menu's N U
  // and A come first: case mode U and no indentation, so that the rewrite
  // changes no character of the sources used here.
  Ergebnis Starte(const std::string& tasten) {
    dir.Put("tasten", "NUA" + tasten);
    const std::string befehl =
        "cd '" + dir.path() + "/arbeit' && DOSDRIVE_C='" + dir.path() +
        "/c' '" + kProgramm + "' <'" + dir.path() + "/tasten' >'" + dir.path() +
        "/bildschirm' 2>'" + dir.path() + "/fehler'";
    datum_vorher = Heute();
    const int roh = std::system(befehl.c_str());
    datum_nachher = Heute();
    Ergebnis e;
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.bilder = Bilder(dir.Get("bildschirm"));
    e.fehler = dir.Get("fehler");
    return e;
  }

  std::string Programm(const std::string& name) {
    return dir.Get("c/TP/PROGRAMM/" + name);
  }
  void Listing_Erwartet(const std::string& rumpf) {
    const std::string listing = Programm("DEMO.TXT");
    const std::string pfad = "C:\\TP\\PROGRAMM\\DEMO.PAS";
    EXPECT_TRUE(listing == Kopf(datum_vorher, pfad) + rumpf ||
                listing == Kopf(datum_nachher, pfad) + rumpf)
        << listing;
  }

  TestDir dir;
  std::string datum_vorher, datum_nachher;
};

TEST_F(MorandexTest, RunRewritesListsAndComesBackToTheMenu) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n  x := 'begin';\nEND.\nrest\n");
  const Ergebnis e = Starte("Sdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.fehler;
  // The source keeps its LF line ends; the listing has CR LF.
  EXPECT_EQ(Programm("DEMO.PAS"), "begin\n  x := 'begin';\nEND.\nrest\n");
  Listing_Erwartet("   1: " + D + "begin" + D +
                   "\r\n   2:   x := 'begin';\r\n"
                   "   3: " +
                   D + "END" + D + ".\r\n   4: rest\r\n");
  EXPECT_FALSE(dir.Exists("c/TP/PROGRAMM/TEMP.PAS"));
  ASSERT_FALSE(e.bilder.empty());
  EXPECT_EQ(
      e.bilder.front()[0],
      "Kavendor/Tobrin 4.01 - Pascal-Quelltext-Strukturierer mit Listing");
  EXPECT_EQ(e.bilder.front()[10], "Strukturiere und Drucke");
  EXPECT_TRUE(Zeigt(e.bilder, 24, "Schl" + kUe + "sselwort Datei ?"));
}

TEST_F(MorandexTest, EmptyNameOrEscAtTheFirstPromptLeavesEverythingUntouched) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  for (const std::string& antwort : {std::string("\r"), std::string(1, kEsc),
                                     "missing\r" + kLoeschen + "\r"}) {
    const Ergebnis e = Starte("S" + antwort + std::string(1, kEsc));
    EXPECT_EQ(e.status, 0) << e.fehler;
    EXPECT_EQ(Programm("DEMO.PAS"), "begin\n");
    std::vector<std::string> namen;
    for (const auto& eintrag :
         std::filesystem::directory_iterator(dir.path() + "/c/TP/PROGRAMM")) {
      namen.push_back(eintrag.path().filename().string());
    }
    EXPECT_EQ(namen, std::vector<std::string>{"DEMO.PAS"});
  }
  const Ergebnis e = Starte("Smissing\r");
  EXPECT_TRUE(Zeigt(e.bilder, 24, "Input Datei ? MISSING.PAS"));
}

TEST_F(MorandexTest, StandardDictionaryReloadedAfterAListingWithAnotherOne) {
  dir.Put("c/TP/DATEN/OTHER.KEY", "Demo\r\n");
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin Demo\n");
  // First listing with other.key, the second with the dictionary in memory.
  const Ergebnis e = Starte("Sdemo\rother\rSdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.fehler;
  Listing_Erwartet("   1: " + D + "begin" + D + " Demo\r\n");
}

// Started outside drive C with TP.KEY there: the keyword directory is a host
// path, which must still lead back after the start-up made drive C current.
TEST_F(MorandexTest, KeywordDirectoryOutsideTheDrivesIsFoundAgain) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/OTHER.KEY", "Demo\r\n");
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin Demo\n");
  const Ergebnis e = Starte("Sdemo\rother\rSdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.fehler;
  Listing_Erwartet("   1: " + D + "begin" + D + " Demo\r\n");
}

TEST_F(MorandexTest, ExistingTempPasEndsTheProgramAndIsKept) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  dir.Put("c/TP/PROGRAMM/TEMP.PAS", "only copy\r\n");
  const Ergebnis e = Starte("Sdemo\r");
  EXPECT_EQ(e.status, 80);
  EXPECT_NE((dir.Get("bildschirm") + e.fehler).find("Runtime error 80 at "),
            std::string::npos);
  EXPECT_EQ(Programm("DEMO.PAS"), "begin\n");
  EXPECT_EQ(Programm("TEMP.PAS"), "only copy\r\n");
}

// A name typed as the screen shows it finds the file whatever bytes the
// disk holds: M\x81ll typed (code page 437) is the Müll.pas of the disk
// (UTF-8), and the new listing gets its name in UTF-8 too.
TEST_F(MorandexTest, ANonAsciiNameIsTypedAsTheScreenShowsIt) {
  const std::string muell = "M" + kUe + "ll";
  dir.Put("c/TP/PROGRAMM/" + muell + ".pas", "begin\r");
  const Ergebnis e = Starte("Sm\x81ll\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.fehler;
  EXPECT_TRUE(Zeigt(e.bilder, 2, muell + ".pas"));
  EXPECT_EQ(Programm(muell + ".pas"), "begin\r\n");
  EXPECT_TRUE(dir.Exists("c/TP/PROGRAMM/M" + kUe + "LL.TXT"));
  EXPECT_FALSE(dir.Exists("c/TP/PROGRAMM/TEMP.PAS"));
}

// The keyword file of the start is written back; a read-only one ends the
// program at once, unchanged and with nothing else touched.
TEST_F(MorandexTest, ReadOnlyKeywordFileEndsTheStart) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  dir.Chmod("c/TP/DATEN/TP.KEY", 0444);
  const Ergebnis e = Starte("Sdemo\r");
  EXPECT_EQ(e.status, 5);
  EXPECT_EQ(e.fehler.rfind("Runtime error 5 at Save_Keys.\nThe keyword file "
                           "C:\\tp\\daten\\tp.key cannot be written back",
                           0),
            0u)
      << e.fehler;
  EXPECT_EQ(dir.Get("c/TP/DATEN/TP.KEY"), "begin\r\nEND\r\n");
  EXPECT_EQ(Programm("DEMO.PAS"), "begin\n");
  EXPECT_FALSE(dir.Exists("c/TP/DATEN/TP.$$$"));
}

}  // namespace
