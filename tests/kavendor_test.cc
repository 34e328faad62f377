// kavendor as a whole: the program is run in a scratch directory with its
// keys on standard input, and what it shows is read from the snapshots it
// prints on standard output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pty_test_util.h"
#include "tests/bilder.h"
#include "tests/test_dir.h"

namespace {

const std::string kProgramm = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kUe = "\xC3\xBC";  // the ü of the screen, as UTF-8
constexpr char kEsc = '\x1b';

struct Ergebnis {
  int status = -1;
  std::vector<Bild> bilder;
};

bool IstMenue(const Bild& b) {
  return b.size() == 25 && b[16].rfind("Lade Schl" + kUe + "sselworte", 0) == 0;
}

bool IstLeer(const Bild& b) {
  for (const std::string& zeile : b) {
    if (!zeile.empty()) return false;
  }
  return b.size() == 25;
}

class KavendorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgramm)) << kProgramm;
    std::filesystem::create_directory(Arbeit());
  }

  std::string Arbeit() const { return dir.path() + "/arbeit"; }
  std::string LaufwerkC() const { return dir.path() + "/laufwerk_c"; }

  // Runs kavendor in arbeit/ on the keys; drive C is mapped when laufwerk_c
  // exists.  A file size limit makes every write past it fail as a full disk
  // does.
  Ergebnis Starte(const std::string& tasten,
                  rlim_t dateigrenze = RLIM_INFINITY) {
    dir.Put("tasten", tasten);
    const bool mit_c = std::filesystem::exists(LaufwerkC());
    const std::string befehl =
        "cd '" + Arbeit() + "' && " +
        (mit_c ? "DOSDRIVE_C='" + LaufwerkC() + "' " : "env -u DOSDRIVE_C ") +
        "timeout -s KILL 60 '" + kProgramm + "' <'" + dir.path() + "/tasten' >'" + dir.path() +
        "/bildschirm' 2>'" + dir.path() + "/fehler'";
    rlimit vorher{};
    getrlimit(RLIMIT_FSIZE, &vorher);
    rlimit grenze = vorher;
    grenze.rlim_cur = dateigrenze;
    setrlimit(RLIMIT_FSIZE, &grenze);
    const int roh = std::system(befehl.c_str());
    setrlimit(RLIMIT_FSIZE, &vorher);
    Ergebnis e;
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.bilder = Bilder(dir.Get("bildschirm"));
    return e;
  }

  TestDir dir;
};

TEST_F(KavendorTest, TpKeyOfTheStartDirectoryAndEscEndsWithStatusZero) {
  dir.Put("arbeit/TP.KEY", "WriteLn\r\nbegin\r\n");
  const Ergebnis e = Starte(std::string(1, kEsc));
  EXPECT_EQ(e.status, 0);
  ASSERT_GE(e.bilder.size(), 2u);
  const Bild& menue = e.bilder.front();
  ASSERT_TRUE(IstMenue(menue));
  EXPECT_EQ(menue[0], "Kavendor 4.01 - Pascal-Quelltext-Strukturierer");
  EXPECT_EQ(menue[2], "Direktionary  : " + Arbeit());
  EXPECT_EQ(menue[16], "Lade Schl" + kUe + "sselworte   Ja");
  // Below the root the list starts with "." and "..".
  EXPECT_EQ(menue[18], "            .           ..       TP.KEY");
  EXPECT_TRUE(IstLeer(e.bilder.back()));
  EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\nWriteLn\r\n");
}

TEST_F(KavendorTest, FallbackKeywordFileAndStartDirectoryOnMappedDriveC) {
  dir.Put("laufwerk_c/TP/DATEN/TP.KEY", "end\r\nbegin\r\n");
  std::filesystem::create_directories(LaufwerkC() + "/TP/PROGRAMM/UNTER");
  const Ergebnis e = Starte(std::string(1, kEsc));
  EXPECT_EQ(e.status, 0);
  ASSERT_FALSE(e.bilder.empty());
  const Bild& menue = e.bilder.front();
  ASSERT_TRUE(IstMenue(menue));
  EXPECT_EQ(menue[2], "Direktionary  : C:\\TP\\PROGRAMM");
  EXPECT_EQ(menue[16], "Lade Schl" + kUe + "sselworte   Ja");
  EXPECT_EQ(menue[18], "            .           ..        UNTER");
  EXPECT_EQ(dir.Get("laufwerk_c/TP/DATEN/TP.KEY"), "begin\r\nend\r\n");
}

TEST_F(KavendorTest, WithoutDriveCAndWithoutKeywordFileSIsRefused) {
  dir.Put("arbeit/DEMO.PAS", "BEGIN\r\nEND.\r\n");
  const Ergebnis e = Starte(std::string("s") + kEsc);
  EXPECT_EQ(e.status, 0);
  ASSERT_GE(e.bilder.size(), 2u);
  for (std::size_t i = 0; i + 1 < e.bilder.size(); ++i) {
    ASSERT_TRUE(IstMenue(e.bilder[i])) << i;
    EXPECT_EQ(e.bilder[i][16], "Lade Schl" + kUe + "sselworte Nein");
    EXPECT_EQ(e.bilder[i][2], "Direktionary  : " + Arbeit());
  }
  EXPECT_EQ(dir.Get("arbeit/DEMO.PAS"), "BEGIN\r\nEND.\r\n");
}

TEST_F(KavendorTest, SRewritesTheDirectoryAndComesBackToTheMenu) {
  dir.Put("arbeit/TP.KEY", "begin\r\nend\r\nWriteLn\r\n");
  dir.Put("arbeit/A.PAS", "BEGIN\r\nwriteln;\r\nEND.\r\n");
  dir.Put("arbeit/B.INC", "PROCEDURE p;\r\nBEGIN\r\nEND;\r\n");
  // A turns the indentation off for the second run.
  const Ergebnis e = Starte(std::string("sas") + kEsc);
  EXPECT_EQ(e.status, 0) << dir.Get("fehler");
  EXPECT_EQ(dir.Get("arbeit/A.PAS"), "begin\r\n  WriteLn;\r\nend.\r\n");
  EXPECT_EQ(dir.Get("arbeit/B.INC"), "Procedure P;\r\nbegin\r\nend;\r\n");
  EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
  // The menu before the first run, after it, after A, after the second run.
  ASSERT_EQ(e.bilder.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IstMenue(e.bilder[i])) << i;
  EXPECT_EQ(e.bilder[1][4], "Automatische Neustrukturierung   Ja");
  EXPECT_EQ(e.bilder[2][4], "Automatische Neustrukturierung Nein");
  EXPECT_TRUE(IstLeer(e.bilder.back()));
}

TEST_F(KavendorTest, EndOfInputEndsTheProgramCleanly) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", "BEGIN\r\nEND.\r\n");
  for (const std::string& tasten : {std::string(), std::string("ao")}) {
    const Ergebnis e = Starte(tasten);
    EXPECT_EQ(e.status, 0);
    ASSERT_FALSE(e.bilder.empty());
    EXPECT_TRUE(IstMenue(e.bilder.back()));
    EXPECT_EQ(dir.Get("arbeit/A.PAS"), "BEGIN\r\nEND.\r\n");
  }
}

// Old text with lone CR line ends in the form the default settings give, so
// that the new text differs from it only in its CR LF line ends.
std::string Alter_Text(int zeilen) {
  std::string text;
  for (int i = 0; i < zeilen; ++i) text += "X := " + std::to_string(i) + ";\r";
  return text;
}

// Lone CR and lone LF line ends become CR LF.
std::string Neuer_Text(const std::string& alt) {
  std::string neu;
  for (const char c : alt) {
    neu += c == '\r' || c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return neu;
}

// A keyword file of that many distinct words of ten letters, LF ended, so
// that its write-back with CR LF is longer.
std::string Woerter(int anzahl) {
  std::string woerter;
  for (int i = 0; i < anzahl; ++i) {
    woerter += "Wort" + std::to_string(100000 + i) + "\n";
  }
  return woerter;
}

// Faults the disk and the file system really give: each ends the program
// with its report, and every file keeps or gets a whole text.
TEST_F(KavendorTest, RealFaultsEndWithTheReportAndLoseNoText) {
  const std::string quelle = Alter_Text(20000);
  const std::string woerter = Woerter(800);
  using Inhalt = std::optional<std::string>;
  struct Fall {
    const char* name;
    std::string tp_key;
    const char* nur_lesbar;  // made read-only before the start, or ""
    rlim_t grenze;
    int status;
    const char* wo;
    Inhalt a_pas, temp_pas, tp_key_danach, tp_arbeit;
    const char* worte;  // what the report's second line says
  };
  const std::string tp_key = "begin\r\n";
  const Fall faelle[] = {
      {"read-only TP.KEY", tp_key, "TP.KEY", RLIM_INFINITY, 5, "Save_Keys",
       quelle, std::nullopt, tp_key, std::nullopt,
       "The keyword file TP.KEY cannot be written back tidied"},
      {"TP.KEY's write-back beyond the file size limit", woerter, "", 8192, 101,
       "Save_Keys", quelle, std::nullopt, woerter, std::nullopt,
       "it is unchanged and TP.$$$ was removed"},
      {"TEMP.PAS beyond the file size limit", tp_key, "", 65536, 101,
       "Zeile_Uebersetzen", quelle, std::nullopt, tp_key, std::nullopt,
       "A.PAS is unchanged and the incomplete TEMP.PAS was removed"},
      {"read-only input", tp_key, "A.PAS", RLIM_INFINITY, 5, "Erase", quelle,
       std::nullopt, tp_key, std::nullopt,
       "A.PAS is read-only (or no ordinary file), so its new text was not "
       "put in its place; A.PAS is unchanged and TEMP.PAS was removed."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(Arbeit());
    dir.Put("arbeit/TP.KEY", f.tp_key);
    dir.Put("arbeit/A.PAS", quelle);
    if (*f.nur_lesbar != '\0')
      dir.Chmod(std::string("arbeit/") + f.nur_lesbar, 0444);
    const Ergebnis e = Starte(std::string("s") + kEsc, f.grenze);
    EXPECT_EQ(e.status, f.status);
    const std::string fehler = dir.Get("fehler");
    const std::string erste = "Runtime error " + std::to_string(f.status) +
                              " at " + f.wo + ".\n";
    EXPECT_EQ(fehler.substr(0, erste.size()), erste);
    const std::string zweite = fehler.substr(erste.size());
    EXPECT_NE(zweite.find(f.worte), std::string::npos) << zweite;
    EXPECT_EQ(zweite.find('\n'), zweite.size() - 1) << zweite;
    const auto inhalt = [&](const std::string& name) -> Inhalt {
      if (!dir.Exists("arbeit/" + name)) return std::nullopt;
      return dir.Get("arbeit/" + name);
    };
    EXPECT_EQ(inhalt("A.PAS"), f.a_pas);
    EXPECT_EQ(inhalt("TEMP.PAS"), f.temp_pas);
    EXPECT_EQ(inhalt("TP.KEY"), f.tp_key_danach);
    EXPECT_EQ(inhalt("TP.$$$"), f.tp_arbeit);
  }
}

// What holds a work file's name already is never opened, followed or
// changed, and nothing waits on a pipe: the program ends with error 80
// before anything has changed.
TEST_F(KavendorTest, WorkFileNamesHeldByLinksPipesOrDirectoriesAreLeftAlone) {
  struct Art {
    const char* was;
    std::function<int(const std::string&)> anlegen;
  };
  const std::string draussen = dir.path() + "/DRAUSSEN";
  const Art arten[] = {
      {"link to a file outside",
       [&](const std::string& p) { return symlink(draussen.c_str(), p.c_str()); }},
      {"dangling link", [&](const std::string& p) {
         return symlink((dir.path() + "/NEU").c_str(), p.c_str());
       }},
      {"link to a device",
       [](const std::string& p) { return symlink("/dev/null", p.c_str()); }},
      {"pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0755); }},
  };
  const std::string quelle = "X := 1;\n";
  struct Arbeitsname {
    const char* name;
    const char* wo;
  };
  // TEMP.PAS in the run; TP.$$$ at start-up, beside the keyword file.
  for (const Arbeitsname a : {Arbeitsname{"TEMP.PAS", "Open"},
                              Arbeitsname{"TP.$$$", "Save_Keys"}}) {
    for (const Art& art : arten) {
      SCOPED_TRACE(std::string(a.name) + ": " + art.was);
      std::filesystem::remove_all(Arbeit());
      std::filesystem::create_directory(Arbeit());
      dir.Put("DRAUSSEN", "outside\r\n");
      dir.Put("arbeit/TP.KEY", "begin\r\n");
      dir.Put("arbeit/A.PAS", quelle);
      const std::string pfad = Arbeit() + "/" + a.name;
      ASSERT_EQ(art.anlegen(pfad), 0);
      struct stat vorher {};
      ASSERT_EQ(lstat(pfad.c_str(), &vorher), 0);
      const Ergebnis e = Starte(std::string("s") + kEsc);
      EXPECT_EQ(e.status, 80);
      EXPECT_EQ(dir.Get("fehler").rfind("Runtime error 80 at " +
                                            std::string(a.wo) + ".\n" +
                                            a.name + " exists already",
                                        0),
                0u)
          << dir.Get("fehler");
      EXPECT_EQ(dir.Get("arbeit/A.PAS"), quelle);
      EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\n");
      EXPECT_EQ(dir.Get("DRAUSSEN"), "outside\r\n");
      EXPECT_FALSE(dir.Exists("NEU"));
      struct stat nachher {};
      ASSERT_EQ(lstat(pfad.c_str(), &nachher), 0);
      EXPECT_EQ(nachher.st_ino, vorher.st_ino);
      EXPECT_EQ(nachher.st_mode, vorher.st_mode);
    }
  }
}

// Holds the lock of a directory as another program's run would.
class Fremde_Sperre {
 public:
  explicit Fremde_Sperre(const std::string& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  ~Fremde_Sperre() { Freigeben(); }
  void Freigeben() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A program that finds its directory locked by another waits a moment, then
// ends with error 33 before it has touched anything.  The keyword file comes
// from drive C here, so that the start-up needs no lock of that directory.
TEST_F(KavendorTest, ARunInALockedDirectoryWaitsThenEndsTouchingNothing) {
  dir.Put("laufwerk_c/TP/DATEN/TP.KEY", "begin\r\n");
  const std::string quelle = Alter_Text(10);
  std::filesystem::create_directories(LaufwerkC() + "/TP/PROGRAMM");
  const std::string programm = LaufwerkC() + "/TP/PROGRAMM";
  dir.Put("laufwerk_c/TP/PROGRAMM/A.PAS", quelle);
  dir.Put("tasten", std::string("s") + kEsc);
  const auto starte = [&] {
    const std::string befehl = "cd '" + programm + "' && DOSDRIVE_C='" +
                               LaufwerkC() + "' timeout -s KILL 60 '" +
                               kProgramm + "' <'" + dir.path() +
                               "/tasten' >/dev/null 2>'" + dir.path() +
                               "/fehler'";
    const int roh = std::system(befehl.c_str());
    return WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
  };
  {
    Fremde_Sperre sperre(programm);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(starte(), 33);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(1500));
    EXPECT_EQ(dir.Get("fehler"),
              "Runtime error 33 at Lock.\nAnother program is working in this "
              "directory (it held the directory's lock for more than two "
              "seconds); nothing was changed. Start again once it has "
              "finished.\n");
    EXPECT_EQ(dir.Get("laufwerk_c/TP/PROGRAMM/A.PAS"), quelle);
    EXPECT_FALSE(dir.Exists("laufwerk_c/TP/PROGRAMM/TEMP.PAS"));
  }
  {
    // A lock given up within the wait: the run goes ahead.
    Fremde_Sperre sperre(programm);
    std::thread freigabe([&sperre] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sperre.Freigeben();
    });
    EXPECT_EQ(starte(), 0) << dir.Get("fehler");
    freigabe.join();
    EXPECT_EQ(dir.Get("laufwerk_c/TP/PROGRAMM/A.PAS"), Neuer_Text(quelle));
  }
}

// Programs started at the same moment in one directory mix nothing: each
// either runs whole or refuses with error 33; every file ends with its old or
// its new text, and TP.KEY, which each of them loads and writes back at
// start-up, is always there.
TEST_F(KavendorTest, ProgramsStartedTogetherInOneDirectoryMixNothing) {
  const std::string alt = Alter_Text(50);
  const std::string neu = Neuer_Text(alt);
  dir.Put("tasten", std::string("s") + kEsc);
  for (int versuch = 0; versuch < 3; ++versuch) {
    SCOPED_TRACE(versuch);
    std::filesystem::remove_all(Arbeit());
    std::filesystem::create_directory(Arbeit());
    dir.Put("arbeit/TP.KEY", "end\nbegin\n");
    for (int i = 0; i < 300; ++i) {
      dir.Put("arbeit/F" + std::to_string(i) + ".PAS",
              alt + "{" + std::to_string(i) + "}\n");
    }
    std::string befehl = "cd '" + Arbeit() + "' && unset DOSDRIVE_C; ";
    for (int p = 0; p < 4; ++p) {
      befehl += "(timeout -s KILL 60 '" + kProgramm + "' <'" + dir.path() +
                "/tasten' >/dev/null 2>'" + dir.path() + "/fehler" +
                std::to_string(p) + "'; echo $? >'" + dir.path() + "/status" +
                std::to_string(p) + "') & ";
    }
    befehl += "wait";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    int gelaufen = 0;
    for (int p = 0; p < 4; ++p) {
      const std::string status = dir.Get("status" + std::to_string(p));
      const std::string fehler = dir.Get("fehler" + std::to_string(p));
      EXPECT_TRUE((status == "0\n" && fehler.empty()) ||
                  (status == "33\n" && fehler == "Runtime error 33 at Lock.\n"))
          << status << fehler;
      gelaufen += status == "0\n";
    }
    EXPECT_GE(gelaufen, 1);
    for (int i = 0; i < 300; ++i) {
      const std::string name = "arbeit/F" + std::to_string(i) + ".PAS";
      const std::string text = dir.Get(name);
      const std::string marke = "{" + std::to_string(i) + "}";
      ASSERT_TRUE(text == alt + marke + "\n" || text == neu + marke + "\r\n")
          << name;
    }
    EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\nend\r\n");
    EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
    EXPECT_FALSE(dir.Exists("arbeit/TP.$$$"));
  }
}

// A really full disk: a small file system of its own, mounted in a private
// mount namespace that ends with the run.  Where no such namespace can be
// made (not root), the fault hook's tests stand in for it.
TEST_F(KavendorTest, RealFullDiskEndsWithTheReportAndLosesNoText) {
  const std::string probe =
      "unshare -m sh -c 'mount -t tmpfs none \"" + Arbeit() + "\"' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) {
    GTEST_SKIP() << "no private mount namespace with a tmpfs";
  }
  const std::string woerter = Woerter(800);
  struct Fall {
    const char* name;
    std::string quelle;
    std::string tp_key;
    std::size_t fueller;  // bytes of another file on the disk
    const char* wo;
  };
  const Fall faelle[] = {
      {"rewrite", Alter_Text(4000), "begin\r\n", 0, ""},
      {"keyword write-back", Alter_Text(1), woerter, 48 * 1024, "Save_Keys"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* d : {"/vorher", "/nachher"}) {
      std::filesystem::remove_all(dir.path() + d);
      std::filesystem::create_directory(dir.path() + d);
    }
    dir.Put("vorher/TP.KEY", f.tp_key);
    dir.Put("vorher/A.PAS", f.quelle);
    if (f.fueller > 0) dir.Put("vorher/FUELLER", std::string(f.fueller, 'f'));
    dir.Put("tasten", std::string("s") + kEsc);
    const std::string d = dir.path();
    const std::string befehl =
        "unshare -m sh -c 'mount -t tmpfs -o size=64k none \"" + Arbeit() +
        "\" && cp -a \"" + d + "/vorher/.\" \"" + Arbeit() + "/\" && cd \"" +
        Arbeit() + "\" && env -u DOSDRIVE_C \"" + kProgramm + "\" <\"" + d +
        "/tasten\" >\"" + d + "/bildschirm\" 2>\"" + d +
        "/fehler\"; echo $? >\"" + d + "/status\"; cp -a . \"" + d +
        "/nachher/\"'";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    EXPECT_EQ(dir.Get("status"), "101\n");
    const std::string fehler = dir.Get("fehler");
    EXPECT_EQ(fehler.rfind("Runtime error 101 at " + std::string(f.wo), 0), 0u)
        << fehler;
    EXPECT_EQ(dir.Get("nachher/A.PAS"), f.quelle);
    EXPECT_EQ(dir.Get("nachher/TP.KEY"), f.tp_key);
    EXPECT_FALSE(dir.Exists("nachher/TEMP.PAS"));
    EXPECT_FALSE(dir.Exists("nachher/TP.$$$"));
  }
}

using crt::testing::Step;
using crt::testing::TerminalRun;

// Runs kavendor in arbeit/ in a terminal and takes the steps in turn.
TerminalRun ImTerminal(const std::string& arbeit,
                       const std::vector<Step>& schritte) {
  return crt::testing::RunInTerminal(
      [&arbeit] {
        if (chdir(arbeit.c_str()) != 0) _exit(121);
        unsetenv("DOSDRIVE_C");
        setenv("TERM", "xterm", 1);
        execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
        _exit(122);
      },
      schritte, std::chrono::seconds(60));
}

constexpr const char* kAlternativVerlassen = "\x1b[?1049l";

// In a terminal: after Esc the terminal is back in the mode it was in.
TEST_F(KavendorTest, TerminalModeIsRestoredAfterEsc) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  const TerminalRun lauf = ImTerminal(Arbeit(), {{"KAVENDOR", "\x1b"}});
  EXPECT_EQ(lauf.steps_taken, 1u) << "the menu never showed";
  EXPECT_EQ(crt::testing::ExitStatus(lauf), 0);
  EXPECT_TRUE(crt::testing::SameMode(lauf.before, lauf.after));
}

TEST_F(KavendorTest, FatalReportInATerminalComesAfterTheRestore) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", "X := 1;\n");
  dir.Chmod("arbeit/A.PAS", 0444);
  const TerminalRun lauf = ImTerminal(Arbeit(), {{"KAVENDOR", "s"}});
  EXPECT_EQ(crt::testing::ExitStatus(lauf), 5);
  EXPECT_TRUE(crt::testing::SameMode(lauf.before, lauf.after));
  const std::size_t verlassen = lauf.output.rfind(kAlternativVerlassen);
  const std::size_t bericht = lauf.output.find("Runtime error 5 at Erase.");
  ASSERT_NE(verlassen, std::string::npos);
  ASSERT_NE(bericht, std::string::npos) << lauf.output;
  EXPECT_GT(bericht, verlassen);
  EXPECT_EQ(dir.Get("arbeit/A.PAS"), "X := 1;\n");
}

// A break or a terminating signal during a run is honoured before the next
// file: every file holds its old or its new text, whole, and no TEMP.PAS is
// left.  A second signal ends the program at once, leaving at most an
// incomplete TEMP.PAS beside the unchanged file.
TEST_F(KavendorTest, BreakAndSignalsDuringARunLeaveEveryFileOldOrNew) {
  struct Fall {
    const char* name;
    std::vector<Step> schritte;
    int status;
    bool rest_erlaubt;  // an incomplete TEMP.PAS may be left
  };
  const Step start{"KAVENDOR", "s"};
  const Fall faelle[] = {
      {"Ctrl+\\", {start, {"Bearbeite", "\x1c"}}, 255, false},
      {"Esc, then Ctrl+\\", {start, {"Bearbeite", "\x1b\x1c"}}, 255, false},
      {"SIGTERM", {start, {"Bearbeite", "", SIGTERM}}, 128 + SIGTERM, false},
      {"SIGHUP", {start, {"Bearbeite", "", SIGHUP}}, 128 + SIGHUP, false},
      {"SIGQUIT", {start, {"Bearbeite", "", SIGQUIT}}, 128 + SIGQUIT, false},
      {"SIGUSR1", {start, {"Bearbeite", "", SIGUSR1}}, 128 + SIGUSR1, false},
      {"SIGPIPE", {start, {"Bearbeite", "", SIGPIPE}}, 128 + SIGPIPE, false},
      {"SIGXFSZ", {start, {"Bearbeite", "", SIGXFSZ}}, 128 + SIGXFSZ, false},
      {"hang-up", {start, {"Bearbeite", "", 0, true}}, 128 + SIGHUP, false},
      {"two SIGTERMs",
       {start, {"Bearbeite", "", SIGTERM}, {"", "", SIGTERM}},
       128 + SIGTERM,
       true},
  };
  const std::string alt = Alter_Text(3000);
  const std::string neu = Neuer_Text(alt);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(Arbeit());
    dir.Put("arbeit/TP.KEY", "begin\r\n");
    for (int i = 0; i < 100; ++i)
      dir.Put("arbeit/F" + std::to_string(i) + ".PAS", alt);
    const TerminalRun lauf = ImTerminal(Arbeit(), f.schritte);
    EXPECT_EQ(lauf.steps_taken, f.schritte.size());
    EXPECT_EQ(crt::testing::ExitStatus(lauf), f.status);
    if (!f.schritte.back().hang_up) {
      EXPECT_TRUE(crt::testing::SameMode(lauf.before, lauf.after));
    }
    for (int i = 0; i < 100; ++i) {
      const std::string text = dir.Get("arbeit/F" + std::to_string(i) + ".PAS");
      EXPECT_TRUE(text == alt || text == neu) << i;
    }
    if (f.rest_erlaubt && dir.Exists("arbeit/TEMP.PAS")) {
      const std::string rest = dir.Get("arbeit/TEMP.PAS");
      EXPECT_EQ(rest, neu.substr(0, rest.size()));
    } else {
      EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
    }
  }
}

}  // namespace
