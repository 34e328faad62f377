// One run of morandex after the menu, driven by scripted keys: the file
// prompt, the rewrite, the keyword prompt, the listing and the reload.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "listing/laufwerk_test_util.h"
#include "listing/morandex.h"
#include "platform/console.h"
#include "platform/console_signals.h"
#include "platform/dos_error.h"

namespace {

struct Skriptende {};

const std::string D = "\x04";
const std::string kSeitenkopf =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n";

std::string Fuss(const std::string& pfad) {
  return ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 9.4.2024\tSeite - # -\t"
         "Datei : " +
         pfad + "\r\n";
}

std::string Ohne_Blanks_Am_Ende(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Row 25 without its trailing blanks.
std::string Eingabezeile() { return Ohne_Blanks_Am_Ende(crt::ScreenRow(25)); }

const std::string kQuellprompt = "Input Datei ? ";
const std::string kSchluesselprompt = "Schl\x81sselwort Datei ? ";

class LaufTest : public ::testing::Test {
 protected:
  LaufTest() {
    // Settings under which the rewrite changes no character of these
    // sources, so that what a test sees comes from the driver and the
    // listing.
    m->Einst.Bearbeit = 'U';
    m->Einst.Schachtelflag = false;
    m->Heute = [] { return dos::Datum{9, 4, 2024}; };
    Put("TP.KEY", "begin\r\nEND\r\nWriteLn\r\n");
    Laden("TP.KEY");
  }
  ~LaufTest() override { dos::SetFaultHook(nullptr); }

  void Laden(const std::string& name) {
    ASSERT_EQ(Lese_Schluessel(m->Wb, name, m->Einst.Geladen, &m->Schluesseldir),
              Ladeergebnis::kGelesen);
  }

  // Runs once with the keys; true when the run came back by itself, false
  // when it was still waiting for a key at the end of the script.
  bool Lauf_Mit(const std::string& keys) {
    crt::UseScriptedKeys(keys, [] { throw Skriptende{}; });
    try {
      Lauf(*m);
    } catch (const Skriptende&) {
      return false;
    }
    return true;
  }

  // Files in C:\TP\PROGRAMM.
  void Put(const std::string& name, const std::string& text) {
    c.root.Put(LaufwerkC::kProgramm + name, text);
  }
  std::string Get(const std::string& name) {
    return c.root.Get(LaufwerkC::kProgramm + name);
  }
  bool Exists(const std::string& name) {
    return c.root.Exists(LaufwerkC::kProgramm + name);
  }
  std::set<std::string> Namen(const std::string& dir = "TP/PROGRAMM") {
    std::set<std::string> namen;
    for (const auto& e :
         std::filesystem::directory_iterator(c.root.path() + "/" + dir)) {
      namen.insert(e.path().filename().string());
    }
    return namen;
  }

  LaufwerkC c;
  std::unique_ptr<Morandex> m = std::make_unique<Morandex>();
};

TEST_F(LaufTest, RewritesInPlaceAndListsByteForByte) {
  Put("DEMO.PAS",
      "program Demo;\n\nbegin\n  WriteLn('begin \x84[');  { END }\nEND.\n"
      "behind the end\n\x1A");
  EXPECT_TRUE(Lauf_Mit("demo\r\r"));
  // The rewrite ends its pass at END. and keeps what follows, and the
  // source keeps its LF line ends.
  EXPECT_EQ(Get("DEMO.PAS"),
            "program Demo;\n\nbegin\n  WriteLn('begin \x84[');  { END }\n"
            "END.\nbehind the end\n\x1A");
  // END is a dictionary word, so the listing does not stop at END. .  The
  // listing is a WordStar document: CR LF whatever the source has.
  EXPECT_EQ(Get("DEMO.TXT"), kSeitenkopf + Fuss("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                                 "   1: program Demo;\r\n"
                                 "   2: \r\n"
                                 "   3: " +
                                 D + "begin" + D +
                                 "\r\n"
                                 "   4:   " +
                                 D + "WriteLn" + D +
                                 "('begin \x1B\x84\x1C[');  { END }\r\n"
                                 "   5: " +
                                 D + "END" + D +
                                 ".\r\n"
                                 "   6: behind the " +
                                 D + "end" + D + "\r\n");
  EXPECT_EQ(Namen(), (std::set<std::string>{"DEMO.PAS", "DEMO.TXT", "TP.KEY"}));
}

TEST_F(LaufTest, FilePromptRules) {
  struct Fall {
    const char* keys;
    const char* umgeschrieben;  // the file rewritten, or "" for none
    bool zurueck;               // the run came back to the menu by itself
    std::string zeile25;        // row 25 at the end of the script
  };
  const Fall faelle[] = {
      {"demo\r", "DEMO.PAS", false, kSchluesselprompt},
      {"DeMo\r", "DEMO.PAS", false, kSchluesselprompt},
      {"demo.inc\r", "DEMO.INC", false, kSchluesselprompt},
      {"demo.\r", "DEMO", false, kSchluesselprompt},
      {"abcdefghijkl\r", "ABCDEFGHIJKL", false, kSchluesselprompt},
      {"missing\r", "", false, kQuellprompt + "MISSING.PAS"},
      // Esc brings back the name the edit started with, which is tried
      // again.
      {"missing\r\x1B", "", false, kQuellprompt + "MISSING.PAS"},
      {"missing\r\x19"
       "demo\r",
       "DEMO.PAS", false, kSchluesselprompt},
      {"\r", "", true, ""},
      {"\x1B", "", true, ""},
      {"demo\x1B", "", true, ""},
      // The work file cannot be rewritten through itself.
      {"temp\r", "", false, kQuellprompt + "TEMP.PAS"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.keys);
    // A lone CR becomes CR LF: the rewritten file shows it.
    for (const char* name : {"DEMO.PAS", "DEMO.INC", "DEMO", "ABCDEFGHIJKL"}) {
      Put(name, "a\r");
    }
    m->Quelle.Close();
    m->Ziel.Close();
    std::filesystem::current_path(c.root.path() + "/TP/PROGRAMM");
    EXPECT_EQ(Lauf_Mit(f.keys), f.zurueck);
    for (const char* name : {"DEMO.PAS", "DEMO.INC", "DEMO", "ABCDEFGHIJKL"}) {
      EXPECT_EQ(Get(name),
                std::string(name) == f.umgeschrieben ? "a\r\n" : "a\r")
          << name;
    }
    EXPECT_FALSE(Exists("TEMP.PAS"));
    if (!f.zurueck) {
      EXPECT_EQ(Eingabezeile(), Ohne_Blanks_Am_Ende(f.zeile25));
    }
  }
}

TEST_F(LaufTest, FileListShowsIncThenPasInCellsOf16) {
  Put("B.PAS", "");
  Put("A.INC", "");
  Put("NOTES.TXT", "");
  EXPECT_FALSE(Lauf_Mit(""));
  const std::string kopf =
      "Dateien mit der Extension *.PAS und *.INC im aktuelle Verzeichnis";
  EXPECT_EQ(crt::ScreenRow(1).substr(0, kopf.size()), kopf);
  EXPECT_EQ(crt::ScreenCell(1, 1).attr & 0x0F, 10);
  EXPECT_EQ(crt::ScreenRow(3).substr(0, 33),
            "A.INC           B.PAS            ");
  EXPECT_EQ(crt::ScreenCell(1, 3).attr & 0x0F, 15);
  EXPECT_EQ(Eingabezeile(), Ohne_Blanks_Am_Ende(kQuellprompt));
}

TEST_F(LaufTest, NameOnDiskAndPermissionsKept) {
  Put("demo.pas", "a\r");
  c.root.Chmod(std::string(LaufwerkC::kProgramm) + "demo.pas", 0640);
  EXPECT_TRUE(Lauf_Mit("demo\r\r"));
  EXPECT_EQ(Namen(), (std::set<std::string>{"demo.pas", "DEMO.TXT", "TP.KEY"}));
  EXPECT_EQ(Get("demo.pas"), "a\r\n");
  EXPECT_EQ(c.root.Mode(std::string(LaufwerkC::kProgramm) + "demo.pas"), 0640u);
}

// An existing listing is replaced and keeps its name and permission bits;
// a file hard-linked to it keeps the old text.
TEST_F(LaufTest, ExistingListingReplaced) {
  Put("DEMO.PAS", "x\n");
  Put("demo.txt", std::string(20000, 'j'));
  const std::string programm = c.root.path() + "/TP/PROGRAMM/";
  ASSERT_EQ(::chmod((programm + "demo.txt").c_str(), 0640), 0);
  ASSERT_EQ(::link((programm + "demo.txt").c_str(), (programm + "ALT").c_str()),
            0);
  EXPECT_TRUE(Lauf_Mit("demo\r\r"));
  EXPECT_EQ(Get("demo.txt"),
            kSeitenkopf + Fuss("C:\\TP\\PROGRAMM\\DEMO.PAS") + "   1: x\r\n");
  EXPECT_EQ(c.root.Mode(std::string(LaufwerkC::kProgramm) + "demo.txt"), 0640u);
  EXPECT_EQ(Get("ALT"), std::string(20000, 'j'));
  EXPECT_EQ(Namen(),
            (std::set<std::string>{"ALT", "DEMO.PAS", "demo.txt", "TP.KEY"}));
}

TEST_F(LaufTest,
       SourceWithADirectoryPartIsRewrittenWhereItIsAndListedBesideIt) {
  c.root.Put("TP/PROGRAMM/sub/demo.pas", "begin\r");
  c.root.Put("TP/X.Y.PAS", "x\r");
  EXPECT_TRUE(Lauf_Mit("sub\\demo\r\r"));
  EXPECT_EQ(Namen("TP/PROGRAMM/sub"),
            (std::set<std::string>{"demo.pas", "DEMO.TXT"}));
  EXPECT_EQ(c.root.Get("TP/PROGRAMM/sub/demo.pas"), "begin\r\n");
  EXPECT_EQ(c.root.Get("TP/PROGRAMM/sub/DEMO.TXT"),
            kSeitenkopf + Fuss("C:\\TP\\PROGRAMM\\sub\\DEMO.PAS") +
                "   1: " + D + "begin" + D + "\r\n");

  EXPECT_TRUE(Lauf_Mit("..\\x.y.pas\r\r"));
  EXPECT_EQ(c.root.Get("TP/X.Y.PAS"), "x\r\n");
  EXPECT_EQ(c.root.Get("TP/X.TXT"),
            kSeitenkopf + Fuss("C:\\TP\\X.Y.PAS") + "   1: x\r\n");
  EXPECT_EQ(Namen(), (std::set<std::string>{"sub", "TP.KEY"}));
}


TEST_F(LaufTest, SourceThatCannotBeOpenedAgainGetsNoListing) {
  Put("DEMO.PAS", "x\r");
  int oeffnungen = 0;
  dos::SetFaultHook([&](dos::Op op, std::string_view pfad) {
    return op == dos::Op::kOpen && pfad == "DEMO.PAS" && ++oeffnungen == 2
               ? dos::kAccessDenied
               : 0;
  });
  EXPECT_TRUE(Lauf_Mit("demo\r\r"));
  EXPECT_EQ(Get("DEMO.PAS"), "x\r\n");
  EXPECT_FALSE(Exists("DEMO.TXT"));
}

TEST_F(LaufTest, KeywordPromptAddsKeyAndComesBackForAnUnreadableName) {
  c.root.Put("TP/DATEN/TP.KEY", "begin\r\n");
  c.root.Put("TP/DATEN/list.key", "Demo\r\nprogram\r\nprogram\r\n");
  Laden("C:\\TP\\DATEN\\TP.KEY");
  Put("DEMO.PAS", "program Demo;\nbegin\n");

  EXPECT_FALSE(Lauf_Mit("demo\rnone\r"));
  EXPECT_EQ(Eingabezeile(), kSchluesselprompt + "none.key");
  EXPECT_EQ(crt::ScreenRow(1).substr(0, 49),
            "Schl\x81sselwortdateien im Schl\x81sselwort-Verzeichnis");
  EXPECT_EQ(crt::ScreenRow(3).substr(0, 32),
            "TP.KEY          list.key        ");

  std::filesystem::current_path(c.root.path() + "/TP/PROGRAMM");
  m->Quelle.Close();
  m->Ziel.Close();
  std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/TEMP.PAS");
  EXPECT_TRUE(Lauf_Mit("demo\rnone\r\x19list\r"));
  EXPECT_EQ(Get("DEMO.TXT"), kSeitenkopf + Fuss("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                                 "   1: " + D + "program" + D + " " + D +
                                 "Demo" + D + ";\r\n   2: begin\r\n");
  // The chosen file was tidied and written back.
  EXPECT_EQ(c.root.Get("TP/DATEN/list.key"), "Demo\r\nprogram\r\n");
  // The next run works with TP.KEY of the keyword directory again.
  EXPECT_EQ(m->Schluesseldir.view(), "C:\\TP\\DATEN");
  EXPECT_NE(Suche_Schluessel(m->Wb, "BEGIN"), 0u);
  EXPECT_EQ(Suche_Schluessel(m->Wb, "PROGRAM"), 0u);
  EXPECT_TRUE(Lauf_Mit("demo\r\r"));
  EXPECT_EQ(Get("DEMO.TXT"), kSeitenkopf + Fuss("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                                 "   1: program Demo;\r\n   2: " + D + "begin" +
                                 D + "\r\n");
}

using LaufDeathTest = LaufTest;

TEST_F(LaufDeathTest, ExistingTempIsNeverEmptied) {
  Put("DEMO.PAS", "a\n");
  Put("TEMP.PAS", "only copy\r\n");
  EXPECT_EXIT(Lauf_Mit("demo\r"), ::testing::ExitedWithCode(80),
              "Runtime error 80 at ");
  EXPECT_EQ(Get("DEMO.PAS"), "a\n");
  EXPECT_EQ(Get("TEMP.PAS"), "only copy\r\n");
}

TEST_F(LaufDeathTest, ALockedDirectoryIsLeftAlone) {
  Put("DEMO.PAS", "a\n");
  const std::string programm = c.root.path() + "/TP/PROGRAMM";
  const int fd = ::open(programm.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EXIT(Lauf_Mit("demo\r"), ::testing::ExitedWithCode(33),
              "Runtime error 33 at Lock\\.");
  ::close(fd);
  EXPECT_EQ(Get("DEMO.PAS"), "a\n");
  EXPECT_FALSE(Exists("TEMP.PAS"));
}

// The listing is never written through a link, onto a pipe, a device or a
// directory, nor onto the source: the run ends with error 5 once the source
// is rewritten, and every other file stays as it was.
TEST_F(LaufDeathTest, AListingNameHeldByAnythingButAnotherFileIsRefused) {
  const std::string programm = c.root.path() + "/TP/PROGRAMM/";
  struct Fall {
    const char* was;
    const char* quelle;  // typed and rewritten
    std::function<int(const std::string&)> anlegen;  // DEMO.TXT
  };
  const Fall faelle[] = {
      {"link to the source", "demo",
       [](const std::string& p) { return ::symlink("DEMO.PAS", p.c_str()); }},
      {"link to another file", "demo",
       [](const std::string& p) { return ::symlink("OTHER", p.c_str()); }},
      {"link to a device", "demo",
       [](const std::string& p) { return ::symlink("/dev/null", p.c_str()); }},
      {"pipe", "demo",
       [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
      {"directory", "demo",
       [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }},
      {"the source itself", "demo.txt", [](const std::string&) { return 0; }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // A lone CR becomes CR LF: the rewritten file shows it.
    Put("DEMO.PAS", "a\r");
    Put("OTHER", "other\r\n");
    if (std::string(f.quelle) == "demo.txt") Put("DEMO.TXT", "b\r");
    ASSERT_EQ(f.anlegen(programm + "DEMO.TXT"), 0);
    struct stat vorher {};
    ASSERT_EQ(::lstat((programm + "DEMO.TXT").c_str(), &vorher), 0);
    EXPECT_EXIT(
        {
          ::alarm(20);  // a wait on the pipe would end here
          Lauf_Mit(std::string(f.quelle) + "\r\r");
          std::exit(0);
        },
        ::testing::ExitedWithCode(5), "Runtime error 5 at Open_Again\\.");
    if (std::string(f.quelle) == "demo.txt") {
      EXPECT_EQ(Get("DEMO.TXT"), "b\r\n");  // rewritten, but not listed
      EXPECT_EQ(Get("DEMO.PAS"), "a\r");
    } else {
      struct stat nachher {};
      ASSERT_EQ(::lstat((programm + "DEMO.TXT").c_str(), &nachher), 0);
      EXPECT_EQ(nachher.st_ino, vorher.st_ino);
      EXPECT_EQ(nachher.st_mode, vorher.st_mode);
      EXPECT_EQ(Get("DEMO.PAS"), "a\r\n");
    }
    EXPECT_EQ(Get("OTHER"), "other\r\n");
    EXPECT_FALSE(Exists("DEMO.$$$"));
    EXPECT_FALSE(Exists("TEMP.PAS"));
    std::filesystem::remove_all(programm + "DEMO.TXT");
  }
}

TEST_F(LaufDeathTest, KeywordDirectoryGoneIsFatal) {
  Put("DEMO.PAS", "a\r");
  m->Schluesseldir = "C:\\NOWHERE";
  EXPECT_EXIT(Lauf_Mit("demo\r"), ::testing::ExitedWithCode(3),
              "Runtime error 3 at ");
  EXPECT_EQ(Get("DEMO.PAS"), "a\r\n");
}

// Every checked step of a morandex run failing in turn: the rewrite, the
// listing and the reload of TP.KEY.  The program ends with the step's error
// and report, the source holds its old or its new text, whole, no work file
// is left, and TP.KEY keeps its words.
enum class Quelle { kAlt, kNeu };
enum class Teil { kKeine, kTeil, kGanz };

struct LaufFall {
  const char* name;
  int phase;  // 1: from the first opening of the source (the rewrite),
              // 2: from the second (the listing), 3: from the reload
  dos::Op op;
  const char* datei;  // the end of the path the operation is asked about
                      // ("" for any)
  int nth;            // the nth such operation within the phase fails
  int fehler;
  const char* wo;
  Quelle quelle;
  Teil arbeit;   // TEMP.PAS
  Teil listing;  // DEMO.TXT
  const char* worte;  // what the report's second line says (a pattern)
};

void PrintTo(const LaufFall& f, std::ostream* os) { *os << f.name; }

const LaufFall kLaufFaelle[] = {
    {"TempCannotBeCreated", 1, dos::Op::kCreate, "TEMP.PAS", 1,
     dos::kAccessDenied, "Open", Quelle::kAlt, Teil::kKeine, Teil::kKeine,
     "DEMO\\.PAS cannot be opened, or TEMP\\.PAS cannot be created"},
    {"ReadErrorInTheRewrite", 1, dos::Op::kRead, "DEMO.PAS", 3, dos::kDiskRead,
     "Processfile", Quelle::kAlt, Teil::kKeine, Teil::kKeine,
     "Reading DEMO\\.PAS failed; DEMO\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"DiskFullInTheRewrite", 1, dos::Op::kWrite, "TEMP.PAS", 2,
     dos::kDiskWrite, "Zeile_Uebersetzen", Quelle::kAlt, Teil::kKeine,
     Teil::kKeine,
     "Writing TEMP\\.PAS failed.*DEMO\\.PAS is unchanged"},
    {"EraseFails", 1, dos::Op::kErase, "DEMO.PAS", 1, dos::kAccessDenied,
     "Erase", Quelle::kAlt, Teil::kKeine, Teil::kKeine,
     "DEMO\\.PAS is read-only.*DEMO\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"RenameFails", 1, dos::Op::kRename, "TEMP.PAS", 1, dos::kAccessDenied,
     "Rename", Quelle::kAlt, Teil::kKeine, Teil::kKeine,
     "TEMP\\.PAS could not be renamed over DEMO\\.PAS; DEMO\\.PAS is unchanged"},
    {"KeywordDirectoryCannotBeEntered", 1, dos::Op::kChDir, "PROGRAMM", 1,
     dos::kPathNotFound, "Open_Again", Quelle::kNeu, Teil::kKeine,
     Teil::kKeine,
     "The keyword directory cannot be entered.*DEMO\\.PAS is rewritten"},
    {"ListingCannotBeCreated", 2, dos::Op::kCreate, "DEMO.$$$", 1,
     dos::kAccessDenied, "Open_Again", Quelle::kNeu, Teil::kKeine,
     Teil::kKeine,
     "The listing of DEMO\\.PAS cannot be made.*the listing as it was"},
    {"ReadErrorInTheListing", 2, dos::Op::kRead, "DEMO.PAS", 2, dos::kDiskRead,
     "Druckfile", Quelle::kNeu, Teil::kKeine, Teil::kKeine,
     "Reading DEMO\\.PAS again for its listing failed"},
    {"DiskFullInTheListing", 2, dos::Op::kWrite, "DEMO.$$$", 2,
     dos::kDiskWrite, "Druckfile", Quelle::kNeu, Teil::kKeine, Teil::kKeine,
     "Writing the listing of DEMO\\.PAS failed.*the listing as it was"},
    {"ListingCloseFails", 2, dos::Op::kClose, "DEMO.$$$", 1, dos::kDiskWrite,
     "Close", Quelle::kNeu, Teil::kKeine, Teil::kKeine,
     "Writing the listing of DEMO\\.PAS failed"},
    {"ReadErrorInTheReload", 3, dos::Op::kRead, "TP.KEY", 1, dos::kDiskRead,
     "Lese_Schluessel", Quelle::kNeu, Teil::kKeine, Teil::kGanz,
     "Reading the keyword file .*TP\\.KEY failed; it is unchanged"},
    {"ReloadWriteBackCannotBeCreated", 3, dos::Op::kCreate, "", 1,
     dos::kAccessDenied, "Save_Keys", Quelle::kNeu, Teil::kKeine, Teil::kGanz,
     "The keyword file .*TP\\.KEY cannot be written back"},
    {"DiskFullInTheReloadWriteBack", 3, dos::Op::kWrite, "", 1,
     dos::kDiskWrite, "Save_Keys", Quelle::kNeu, Teil::kKeine, Teil::kGanz,
     "Writing the keyword file .*TP\\.KEY back failed"},
};

// A run without a fault first gives what each file holds when whole.
class LaufGanzTest : public LaufTest {
 protected:
  // What a run without a fault leaves, and the source back as it was.
  void Sauberer_Lauf() {
    Put("DEMO.PAS", alt);
    ASSERT_TRUE(Lauf_Mit("demo\r\r"));
    neu = Get("DEMO.PAS");
    listing = Get("DEMO.TXT");
    schluessel = Get("TP.KEY");
    ASSERT_NE(neu, alt);
    Put("DEMO.PAS", alt);
    std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/DEMO.TXT");
  }

  static void Erwarte(const std::string& datei, bool da, Teil teil,
                      const std::string& ganz, const char* was) {
    SCOPED_TRACE(was);
    switch (teil) {
      case Teil::kKeine:
        EXPECT_FALSE(da);
        break;
      case Teil::kTeil:
        ASSERT_TRUE(da);
        EXPECT_LT(datei.size(), ganz.size());
        EXPECT_EQ(datei, ganz.substr(0, datei.size()));
        break;
      case Teil::kGanz:
        EXPECT_EQ(datei, ganz);
        break;
    }
  }

  // Several buffers' worth, so that every file is read and written more
  // than once.
  std::string alt = [] {
    std::string text;
    // Lone CR line ends, which the rewrite makes CR LF: the settings
    // change no character.
    for (int i = 0; i < 3000; ++i) text += "a := " + std::to_string(i) + ";\r";
    return text;
  }();
  std::string neu, listing, schluessel;
};

class LaufFaultDeathTest : public LaufGanzTest,
                           public ::testing::WithParamInterface<LaufFall> {};

TEST_P(LaufFaultDeathTest, EndsWithTheReportAndLosesNoText) {
  const LaufFall& f = GetParam();
  Sauberer_Lauf();
  const std::string bericht = "\\[restored\\]\nRuntime error " +
                              std::to_string(f.fehler) + " at " + f.wo +
                              "\\.\n[^\n]*" + f.worte + "[^\n]*\n$";
  EXPECT_EXIT(
      {
        dos::SetExitHook([] { std::fputs("[restored]\n", stderr); });
        int phase = 0;
        int gezaehlt = 0;
        dos::SetFaultHook([&](dos::Op op, std::string_view pfad) {
          const auto ist = [&](std::string_view name) {
            return pfad.size() >= name.size() &&
                   pfad.substr(pfad.size() - name.size()) == name;
          };
          if ((op == dos::Op::kOpen && ist("DEMO.PAS")) ||
              (op == dos::Op::kOpen && ist("TP.KEY") && phase == 2)) {
            ++phase;
          }
          if (phase != f.phase || op != f.op || !ist(f.datei)) return 0;
          return ++gezaehlt == f.nth ? f.fehler : 0;
        });
        Lauf_Mit("demo\r\r");
        std::exit(0);
      },
      ::testing::ExitedWithCode(f.fehler), bericht);

  switch (f.quelle) {
    case Quelle::kAlt:
      EXPECT_EQ(Get("DEMO.PAS"), alt);
      break;
    case Quelle::kNeu:
      EXPECT_EQ(Get("DEMO.PAS"), neu);
      break;
  }
  Erwarte(Get("TEMP.PAS"), Exists("TEMP.PAS"), f.arbeit, neu, "TEMP.PAS");
  Erwarte(Get("DEMO.TXT"), Exists("DEMO.TXT"), f.listing, listing, "DEMO.TXT");
  EXPECT_FALSE(Exists("DEMO.$$$"));
  EXPECT_EQ(Get("TP.KEY"), schluessel);
}

// A terminating signal while morandex works is honoured at the next key
// read: the file being rewritten or listed is finished first.  Two signals
// at once end the program without waiting, but not between the erase and
// the rename of a file.
using LaufSignalDeathTest = LaufGanzTest;

TEST_F(LaufSignalDeathTest, SignalsWaitUntilTheFileIsWhole) {
  struct Fall {
    const char* name;
    dos::Op op;
    const char* datei;
    int signale;
    Teil listing;
  };
  const Fall faelle[] = {
      {"during the rewrite", dos::Op::kWrite, "TEMP.PAS", 1, Teil::kKeine},
      {"during the listing", dos::Op::kWrite, "DEMO.$$$", 1, Teil::kGanz},
      {"two at the rename", dos::Op::kRename, "TEMP.PAS", 2, Teil::kKeine},
  };
  Sauberer_Lauf();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Put("DEMO.PAS", alt);
    std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/DEMO.TXT");
    EXPECT_EXIT(
        {
          crt::signals::Install();
          bool gesendet = false;
          dos::SetFaultHook([&](dos::Op op, std::string_view pfad) {
            if (!gesendet && op == f.op && pfad == f.datei) {
              gesendet = true;
              for (int i = 0; i < f.signale; ++i) ::raise(SIGTERM);
            }
            return 0;
          });
          Lauf_Mit("demo\r\r");
          crt::HonourBreak();
          std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EQ(Get("DEMO.PAS"), neu);
    EXPECT_FALSE(Exists("TEMP.PAS"));
    Erwarte(Get("DEMO.TXT"), Exists("DEMO.TXT"), f.listing, listing,
            "DEMO.TXT");
    EXPECT_EQ(Get("TP.KEY"), schluessel);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, LaufFaultDeathTest, ::testing::ValuesIn(kLaufFaelle),
    [](const ::testing::TestParamInfo<LaufFall>& info) {
      return info.param.name;
    });

}  // namespace
