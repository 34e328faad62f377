// Input that users really meet and the programs were not written for:
// binary files named *.PAS, huge lines, odd line ends, huge keyword files,
// strange names, crowded directories.  Each is handled as any text is, or
// refused whole; nothing hangs, crashes or loses a byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "batch/stapel.h"
#include "dictionary/woerterbuch.h"
#include "engine/engine_test_util.h"
#include "listing/laufwerk_test_util.h"
#include "listing/morandex.h"
#include "platform/console.h"
#include "tests/test_dir.h"

namespace {

constexpr char kCtrlZ = '\x1A';

// What a rewrite that changes no character makes of a text: every line
// ends in LF when the first line ends in a lone LF, else in CR LF (a line
// ends at CR LF, a lone CR or a lone LF); a Ctrl-Z ends the text, and what
// follows it is kept as it is unless it is only Ctrl-Z bytes.
std::string Umgeschrieben(const std::string& text) {
  const std::size_t erstes_ende = text.find_first_of("\r\n");
  const bool lf = erstes_ende != std::string::npos &&
                  erstes_ende < text.find(kCtrlZ) && text[erstes_ende] == '\n';
  const std::string zeilenende = lf ? "\n" : "\r\n";
  std::string aus;
  std::size_t i = 0;
  bool zeile_offen = false;
  for (; i < text.size() && text[i] != kCtrlZ; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      aus += zeilenende;
      zeile_offen = false;
    } else {
      aus += c;
      zeile_offen = true;
    }
  }
  if (zeile_offen) aus += zeilenende;
  const std::string rest = text.substr(i);
  if (rest.find_first_not_of(kCtrlZ) != std::string::npos) aus += rest;
  return aus;
}

std::string Zufallsbytes(std::size_t n, std::uint32_t saat) {
  std::mt19937 zufall(saat);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(zufall() & 0xFF);
  return bytes;
}

// Random bytes in which a Ctrl-Z does not end the text early.
std::string Ohne_Ctrl_Z(std::string bytes) {
  std::replace(bytes.begin(), bytes.end(), kCtrlZ, 'z');
  return bytes;
}

// The lines of a rewritten text without a Ctrl-Z: each ends in one LF.
std::size_t Zeilen(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Case mode U, no indentation: the pass changes no character.
Einstellungen Unveraendert() { return engine_test::Ohne_Schachtelung('U'); }

class HostileInputTest : public ::testing::Test {
 protected:
  TestDir dir;
  Woerterbuch wb{800};
};

TEST_F(HostileInputTest, StrangeContentKeepsEveryByte) {
  const std::string binaer_ohne_ctrl_z = Ohne_Ctrl_Z(Zufallsbytes(100000, 7));
  struct Fall {
    const char* name;
    std::string text;
  };
  const Fall faelle[] = {
      {"BINARY.PAS", binaer_ohne_ctrl_z},
      {"BINARYZ.PAS", Zufallsbytes(100000, 8)},
      {"NULS.PAS", std::string(30000, '\0')},
      {"CRONLY.PAS", std::string(30000, '\r')},
      {"LFONLY.PAS", std::string(30000, '\n')},
      {"LFCR.PAS", std::string(30000, '\n') + std::string(30000, '\r')},
      {"CRLF.PAS", std::string(30000, '\r') + std::string(30000, '\n')},
      {"CTRLZ.PAS", std::string(30000, kCtrlZ)},
  };
  for (const Fall& f : faelle) dir.Put(f.name, f.text);
  Stapellauf(Unveraendert(), wb);
  for (const Fall& f : faelle) {
    EXPECT_TRUE(dir.Get(f.name) == Umgeschrieben(f.text)) << f.name;
  }
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Every stage sees the bytes; none adds or removes a line.
TEST_F(HostileInputTest, BinaryFilesGoThroughEveryStage) {
  const std::string binaer = Ohne_Ctrl_Z(Zufallsbytes(200000, 9));
  const std::size_t zeilen = Zeilen(Umgeschrieben(binaer));
  char meldung[64];
  std::snprintf(meldung, sizeof meldung, "Bearbeite : BINARY.PAS%6zu Zeilen",
                zeilen);
  for (const bool optimieren : {false, true}) {
    for (const char modus : {'N', 'K', 'G'}) {
      dir.Put("BINARY.PAS", binaer);
      Einstellungen einst;
      einst.Bearbeit = modus;
      einst.Optimize = optimieren;
      einst.Deutschflag = true;
      Stapellauf(einst, wb);
      EXPECT_EQ(Zeilen(dir.Get("BINARY.PAS")), zeilen) << modus << optimieren;
      EXPECT_EQ(crt::ScreenRow(1).substr(0, std::string(meldung).size()),
                meldung)
          << modus << optimieren;
      EXPECT_FALSE(dir.Exists("TEMP.PAS")) << modus << optimieren;
    }
  }
}

// One line of 50 MB without a line end: held and rewritten whole.
TEST_F(HostileInputTest, FiftyMegabyteLine) {
  const std::string stueck = "a := b + 1; ";
  std::string zeile;
  zeile.reserve(50'000'000);
  while (zeile.size() + stueck.size() <= 50'000'000) zeile += stueck;
  zeile.pop_back();
  dir.Put("HUGE.PAS", zeile);
  Einstellungen einst;  // capitalises every word
  Bearbeite_Datei("HUGE.PAS", einst, wb);
  std::string erwartet = zeile;
  std::replace(erwartet.begin(), erwartet.end(), 'a', 'A');
  std::replace(erwartet.begin(), erwartet.end(), 'b', 'B');
  EXPECT_TRUE(dir.Get("HUGE.PAS") == erwartet + "\r\n");
}

TEST_F(HostileInputTest, KeywordFilesOfAHundredThousandLines) {
  std::string verschieden, doppelt;
  for (int i = 0; i < 100000; ++i) {
    verschieden += "wort" + std::to_string(i) + "\r\n";
    doppelt += "Wort" + std::to_string(i % 500) + "\n";
  }
  dir.Put("ALT.KEY", "begin\r\n");
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "ALT.KEY", geladen), Ladeergebnis::kGelesen);

  // More distinct words than the dictionary holds: refused whole.
  dir.Put("VIEL.KEY", verschieden);
  geladen = false;
  EXPECT_EQ(Lese_Schluessel(wb, "VIEL.KEY", geladen), Ladeergebnis::kZuViele);
  EXPECT_FALSE(geladen);
  EXPECT_TRUE(dir.Get("VIEL.KEY") == verschieden);
  EXPECT_EQ(wb.Maxi, 1);

  // Duplicates fall away: 500 words, written back sorted.
  dir.Put("DOPPELT.KEY", doppelt);
  EXPECT_EQ(Lese_Schluessel(wb, "DOPPELT.KEY", geladen),
            Ladeergebnis::kGelesen);
  EXPECT_EQ(wb.Maxi, 500);
  std::set<std::string> woerter;
  for (int i = 0; i < 500; ++i) woerter.insert("WORT" + std::to_string(i));
  std::string zurueck;
  for (const std::string& w : woerter) zurueck += "Wort" + w.substr(4) + "\r\n";
  EXPECT_EQ(dir.Get("DOPPELT.KEY"), zurueck);
}

TEST_F(HostileInputTest, BinaryKeywordFileIsTidiedLikeAnyOther) {
  const std::string binaer = Ohne_Ctrl_Z(Zufallsbytes(50000, 10));
  dir.Put("BIN.KEY", binaer);
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "BIN.KEY", geladen), Ladeergebnis::kGelesen);
  // A second load of the tidied file changes it no more.
  const std::string aufgeraeumt = dir.Get("BIN.KEY");
  ASSERT_EQ(Lese_Schluessel(wb, "BIN.KEY", geladen), Ladeergebnis::kGelesen);
  EXPECT_EQ(dir.Get("BIN.KEY"), aufgeraeumt);
}

// Names are used as the directory holds them and never pass a shell.
TEST_F(HostileInputTest, NamesWithBlanksNonAsciiAndShellCharacters) {
  const std::vector<std::string> namen = {
      "MY FILE.PAS",  " LEAD.PAS",     "\xC3\x9C" "BER.PAS",
      "\x8E.PAS",     "$(touch X).PAS", "A;B&C|D.PAS",
      "'Q\".PAS",     "*.PAS",          "?.PAS",
      "-RF.PAS",      "~.INC",          "%SYSTEMROOT%.PAS",
  };
  // No DOS path names these; they are not found and stay as they are.
  const std::vector<std::string> unnennbar = {"A\\B.PAS", "C:X.PAS",
                                              "Q:Y.INC"};
  // A lone CR becomes CR LF: the rewritten files show it.
  for (const std::string& name : namen) dir.Put(name, "x\r");
  for (const std::string& name : unnennbar) dir.Put(name, "x\r");
  Stapellauf(Unveraendert(), wb);
  std::set<std::string> danach;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    danach.insert(e.path().filename().string());
  }
  std::set<std::string> alle(namen.begin(), namen.end());
  alle.insert(unnennbar.begin(), unnennbar.end());
  EXPECT_EQ(danach, alle);
  for (const std::string& name : namen) {
    EXPECT_EQ(dir.Get(name), "x\r\n") << name;
  }
  for (const std::string& name : unnennbar) {
    EXPECT_EQ(dir.Get(name), "x\r") << name;
  }
}

TEST_F(HostileInputTest, DirectoryOfTenThousandFiles) {
  for (int i = 0; i < 10000; ++i) {
    dir.Put(std::string("D").append(std::to_string(i)).append(
                i % 1000 == 0 ? ".PAS" : ".DAT"),
            "x\r");
  }
  const std::vector<std::string> namen = Suche_Dateien();
  EXPECT_EQ(namen.size(), 10u);
  Stapellauf(Unveraendert(), wb);
  for (int i = 0; i < 10000; ++i) {
    const bool quelle = i % 1000 == 0;
    ASSERT_EQ(dir.Get("D" + std::to_string(i) + (quelle ? ".PAS" : ".DAT")),
              quelle ? "x\r\n" : "x\r")
        << i;
  }
  // All of them matching: the search finds every one, in order.
  for (int i = 0; i < 10000; ++i) {
    if (i % 1000 != 0) {
      std::filesystem::rename(dir.path() + "/D" + std::to_string(i) + ".DAT",
                              dir.path() + "/D" + std::to_string(i) + ".INC");
    }
  }
  const std::vector<std::string> alle = Suche_Dateien();
  ASSERT_EQ(alle.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(alle.begin(), alle.begin() + 9990));
  EXPECT_EQ(alle[9990], "D0.PAS");
}

// The current directory removed by another program while the menu waits:
// the run finds nothing, creates nothing and comes back.
TEST_F(HostileInputTest, CurrentDirectoryRemovedBeforeTheRun) {
  const std::string weg = dir.path() + "/WEG";
  std::filesystem::create_directory(weg);
  std::filesystem::current_path(weg);
  dos::ResetDrives();
  std::filesystem::remove(weg);
  EXPECT_TRUE(Suche_Dateien().empty());
  Stapellauf(Unveraendert(), wb);
  std::filesystem::current_path(dir.path());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// morandex lists ten thousand names, scrolling, and still takes a name.
TEST(HostileInputMorandexTest, FileListOfTenThousandNames) {
  LaufwerkC c;
  Morandex m;
  m.Einst.Bearbeit = 'U';
  m.Einst.Schachtelflag = false;
  c.root.Put(std::string(LaufwerkC::kProgramm) + "TP.KEY", "begin\r\n");
  ASSERT_EQ(Lese_Schluessel(m.Wb, "TP.KEY", m.Einst.Geladen, &m.Schluesseldir),
            Ladeergebnis::kGelesen);
  for (int i = 0; i < 10000; ++i) {
    c.root.Put(std::string(LaufwerkC::kProgramm) + "N" + std::to_string(i) +
                   ".PAS",
               "x\r");
  }
  crt::UseScriptedKeys("n9999\r\r", [] { throw 0; });
  Lauf(m);
  EXPECT_EQ(c.root.Get(std::string(LaufwerkC::kProgramm) + "N9999.PAS"),
            "x\r\n");
  EXPECT_EQ(c.root.Get(std::string(LaufwerkC::kProgramm) + "N9998.PAS"),
            "x\r");
}

// A pipe in a file's place is refused as a file that cannot be opened, never
// waited on: the keyword load passes it over, morandex asks again.
TEST(HostileInputDeathTest, PipesAreRefusedNotWaitedOn) {
  LaufwerkC c;
  const std::string programm = c.root.path() + "/" + LaufwerkC::kProgramm;
  ASSERT_EQ(::mkfifo((programm + "TP.KEY").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((programm + "ROHR.PAS").c_str(), 0644), 0);
  EXPECT_EXIT(
      {
        ::alarm(20);  // a wait on the pipe would end here
        Morandex m;
        bool geladen = false;
        if (Lese_Schluessel(m.Wb, "TP.KEY", geladen) !=
            Ladeergebnis::kNichtGeoeffnet) {
          std::exit(1);
        }
        m.Einst.Geladen = true;
        // The prompt is back with the name for correction.
        crt::UseScriptedKeys("rohr\r", [] {
          std::exit(crt::ScreenRow(25).rfind("Input Datei ? ROHR.PAS", 0) == 0
                        ? 0
                        : 3);
        });
        Lauf(m);
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
