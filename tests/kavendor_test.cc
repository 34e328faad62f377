// kavendor as a whole: the program is run in a scratch directory with its
// keys on standard input, and what it shows is read from the snapshots it
// prints on standard output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_dir.h"

namespace {

const std::string kProgramm = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kUe = "\xC3\xBC";  // the ü of the screen, as UTF-8
constexpr char kEsc = '\x1b';

using Bild = std::vector<std::string>;  // the 25 rows of one snapshot

struct Ergebnis {
  int status = -1;
  std::vector<Bild> bilder;
};

std::vector<Bild> Bilder(const std::string& ausgabe) {
  std::vector<Bild> bilder;
  Bild bild;
  std::size_t anfang = 0;
  while (anfang < ausgabe.size()) {
    std::size_t ende = ausgabe.find('\n', anfang);
    if (ende == std::string::npos) ende = ausgabe.size();
    std::string zeile = ausgabe.substr(anfang, ende - anfang);
    anfang = ende + 1;
    if (zeile == "----") {
      bilder.push_back(bild);
      bild.clear();
    } else {
      bild.push_back(zeile);
    }
  }
  return bilder;
}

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
  // exists.
  Ergebnis Starte(const std::string& tasten) {
    dir.Put("tasten", tasten);
    const bool mit_c = std::filesystem::exists(LaufwerkC());
    const std::string befehl =
        "cd '" + Arbeit() + "' && " +
        (mit_c ? "DOSDRIVE_C='" + LaufwerkC() + "' " : "env -u DOSDRIVE_C ") +
        "'" + kProgramm + "' <'" + dir.path() + "/tasten' >'" + dir.path() +
        "/bildschirm' 2>'" + dir.path() + "/fehler'";
    const int roh = std::system(befehl.c_str());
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

// In a terminal: after Esc the terminal is back in the mode it was in.
TEST_F(KavendorTest, TerminalModeIsRestoredAfterEsc) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  termios vorher{};
  {
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(tcgetattr(slave, &vorher), 0);
    close(slave);
  }
  const pid_t kind = fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(120);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (chdir(Arbeit().c_str()) != 0) _exit(121);
    unsetenv("DOSDRIVE_C");
    setenv("TERM", "xterm", 1);
    execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  // Read what it draws; once the menu is up, press Esc.
  std::string gesehen;
  bool gesendet = false;
  int status = 0;
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(kind, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > frist) {
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
      FAIL() << "kavendor did not end";
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
      char puffer[4096];
      const ssize_t n = read(master, puffer, sizeof puffer);
      if (n > 0) gesehen.append(puffer, static_cast<std::size_t>(n));
    }
    if (!gesendet && gesehen.find("KAVENDOR") != std::string::npos) {
      const char esc = kEsc;
      ASSERT_EQ(write(master, &esc, 1), 1);
      gesendet = true;
    }
  }
  EXPECT_TRUE(gesendet) << "the menu never showed";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  termios nachher{};
  const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(tcgetattr(slave, &nachher), 0);
  close(slave);
  close(master);
  EXPECT_EQ(nachher.c_lflag, vorher.c_lflag);
  EXPECT_EQ(nachher.c_iflag, vorher.c_iflag);
  EXPECT_EQ(nachher.c_oflag, vorher.c_oflag);
}

}  // namespace
