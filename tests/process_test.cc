// kavendor as a process under a hostile start: standard streams closed, a
// memory limit, a line of 40 MB.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pty_test_util.h"
#include "tests/test_dir.h"

namespace {

const std::string kProgramm = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kMorandex = std::string(KAV_BINARY_DIR) + "/morandex";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Start {
  bool stdin_closed = false;
  bool stdout_closed = false;
  bool stderr_closed = false;
  const char* programm = nullptr;  // kavendor when not given
};

struct Ende {
  int status = -1;        // exit status, -1 when killed
  long peak_kbytes = 0;   // peak resident memory
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgramm)) << kProgramm;
    std::filesystem::create_directory(Arbeit());
  }
  std::string Arbeit() const { return dir.path() + "/arbeit"; }

  // Runs the program in arbeit/ on the keys, killed after 30 s.
  Ende Starte(const std::string& tasten, const Start& s) {
    dir.Put("tasten", tasten);
    const std::string tasten_pfad = dir.path() + "/tasten";
    const std::string bildschirm = dir.path() + "/bildschirm";
    const std::string fehler = dir.path() + "/fehler";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(Arbeit().c_str()) != 0) _exit(120);
      unsetenv("DOSDRIVE_C");
      const auto umlenken = [](int fd, const std::string& pfad, int flags) {
        const int neu = open(pfad.c_str(), flags, 0644);
        if (neu < 0 || dup2(neu, fd) < 0) _exit(121);
        close(neu);
      };
      umlenken(0, tasten_pfad, O_RDONLY);
      umlenken(1, bildschirm, O_WRONLY | O_CREAT | O_TRUNC);
      umlenken(2, fehler, O_WRONLY | O_CREAT | O_TRUNC);
      if (s.stdin_closed) close(0);
      if (s.stdout_closed) close(1);
      if (s.stderr_closed) close(2);
      const char* programm = s.programm != nullptr ? s.programm : kProgramm.c_str();
      execl(programm, programm, static_cast<char*>(nullptr));
      _exit(123);
    }
    Ende e;
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int roh = 0;
    rusage nutzung{};
    while (wait4(pid, &roh, WNOHANG, &nutzung) == 0) {
      if (std::chrono::steady_clock::now() > bis) {
        kill(pid, SIGKILL);
        wait4(pid, &roh, 0, &nutzung);
        ADD_FAILURE() << "kavendor did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.peak_kbytes = nutzung.ru_maxrss;
    return e;
  }

  TestDir dir;
};

// Each closed stream is opened on /dev/null before any file is opened, so
// that no file of the program takes its number.
TEST_F(ProcessTest, ClosedStandardStreamsGetNoFileOfTheProgram) {
  struct Fall {
    const char* name;
    Start start;
    std::string tasten;
    int status;
    const char* a_pas;  // A.PAS afterwards
  };
  const Fall faelle[] = {
      // The end of the input: ends at once, nothing rewritten.
      {"stdin", {true, false, false}, "s\x1b", 0, "x := 1;\n"},
      {"stdout", {false, true, false}, "s\x1b", 0, "X := 1;\r\n"},
      {"stderr", {false, false, true}, "s\x1b", 0, "X := 1;\r\n"},
      {"all three", {true, true, true}, "", 0, "x := 1;\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(Arbeit());
    dir.Put("arbeit/TP.KEY", "begin\r\n");
    dir.Put("arbeit/A.PAS", "x := 1;\n");
    const Ende e = Starte(f.tasten, f.start);
    EXPECT_EQ(e.status, f.status) << dir.Get("fehler");
    EXPECT_EQ(dir.Get("arbeit/A.PAS"), f.a_pas);
    EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\n");
    EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
    EXPECT_FALSE(dir.Exists("arbeit/TP.$$$"));
  }
}

// A fatal report with standard error closed goes nowhere, not into a file.
TEST_F(ProcessTest, FatalReportWithStandardErrorClosedLeavesTheFilesAlone) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", "x := 1;\n");
  dir.Chmod("arbeit/A.PAS", 0444);
  const Ende e = Starte("s\x1b", {false, false, true});
  EXPECT_EQ(e.status, 5);
  EXPECT_EQ(dir.Get("arbeit/A.PAS"), "x := 1;\n");
  EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\n");
}

// Writes one line of `rand`, `stueck` repeated `mal` times, `rand` and CR LF
// straight into the file: the test process must not hold the text, as a
// forked child counts what its parent held until it starts the program.
void Schreibe_Zeile(const std::string& pfad, const std::string& rand,
                    const std::string& stueck, std::size_t mal) {
  std::ofstream aus(pfad, std::ios::binary);
  aus << rand;
  for (std::size_t i = 0; i < mal; ++i) aus << stueck;
  aus << rand << "\r\n";
}

// Peak memory follows the longest line only a few times over: about twice
// its length, more where every character needs a marker (the masked line is
// then twice as long itself) or every word is marked in the listing.  The
// text comes out whole.
TEST_F(ProcessTest, PeakMemoryForOneLongLineIsAFewTimesItsLength) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory counts too";
  constexpr std::size_t kMal = std::size_t{32} << 20;
  constexpr long kGrundKb = 8 << 10;  // the program without the line
  struct Fall {
    const char* name;
    std::string programm;
    std::string tasten;
    std::string rand;
    std::string stueck;
    double faktor;  // the line's length that many times at most
  };
  const std::string auflisten = "sA\r\r\x1b";  // A.PAS, the loaded keywords
  const Fall faelle[] = {
      {"words", kProgramm, "s\x1b", "", "ab ", 2.3},
      {"umlauts in a string", kProgramm, "s\x1b", "'", "\x84", 4.3},
      {"listing of words", kMorandex, auflisten, "", "ab ", 2.3},
      {"listing of umlauts", kMorandex, auflisten, "'", "\x84", 4.3},
      {"listing of keywords", kMorandex, auflisten, "", "begin ", 3.5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(Arbeit());
    dir.Put("arbeit/TP.KEY", "begin\r\n");
    Schreibe_Zeile(Arbeit() + "/A.PAS", f.rand, f.stueck, kMal / f.stueck.size());
    const auto laenge = std::filesystem::file_size(Arbeit() + "/A.PAS");
    Start start;
    start.programm = f.programm.c_str();
    const Ende e = Starte(f.tasten, start);
    EXPECT_EQ(e.status, 0) << dir.Get("fehler");
    const long zeile_kb = static_cast<long>(laenge >> 10);
    EXPECT_LE(e.peak_kbytes, static_cast<long>(f.faktor * zeile_kb) + kGrundKb);
    EXPECT_EQ(std::filesystem::file_size(Arbeit() + "/A.PAS"), laenge);
    if (f.programm == kMorandex) {
      EXPECT_GT(std::filesystem::file_size(Arbeit() + "/A.TXT"), laenge);
    }
  }
}

// A crash signal during a run gives the terminal back and kills the program
// by that signal; every file still has a whole text under its name.
TEST_F(ProcessTest, CrashSignalDuringARunRestoresTheTerminal) {
  std::string alt;
  for (int i = 0; i < 3000; ++i) alt += "X := 1;\n";
  std::string neu;
  for (int i = 0; i < 3000; ++i) neu += "X := 1;\r\n";
  const std::string arbeit = Arbeit();
  for (const int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    std::filesystem::remove_all(Arbeit());
    dir.Put("arbeit/TP.KEY", "begin\r\n");
    for (int i = 0; i < 100; ++i) dir.Put("arbeit/F" + std::to_string(i) + ".PAS", alt);
    const crt::testing::TerminalRun lauf = crt::testing::RunInTerminal(
        [&arbeit] {
          if (chdir(arbeit.c_str()) != 0) _exit(120);
          unsetenv("DOSDRIVE_C");
          setenv("TERM", "xterm", 1);
          const rlimit keiner{0, 0};
          setrlimit(RLIMIT_CORE, &keiner);
          execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
          _exit(123);
        },
        {{"KAVENDOR", "s"}, {"Bearbeite", "", sig}}, std::chrono::seconds(30));
    EXPECT_TRUE(WIFSIGNALED(lauf.status) && WTERMSIG(lauf.status) == sig);
    EXPECT_TRUE(crt::testing::SameMode(lauf.before, lauf.after));
    EXPECT_NE(lauf.output.rfind("\x1b[?1049l"), std::string::npos);
    for (int i = 0; i < 100; ++i) {
      const std::string text = dir.Get("arbeit/F" + std::to_string(i) + ".PAS");
      EXPECT_TRUE(text == alt || text == neu) << i;
    }
  }
}

// Out of memory is a fatal error like the others: the terminal is given
// back, the report follows, the status is DOS's "insufficient memory", and
// the source keeps its text.
TEST_F(ProcessTest, OutOfMemoryEndsWithTheReportAndTheTerminalRestored) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  Schreibe_Zeile(Arbeit() + "/A.PAS", "", "x := 1; ", std::size_t{8} << 20);
  const auto laenge = std::filesystem::file_size(Arbeit() + "/A.PAS");
  const std::string arbeit = Arbeit();
  const crt::testing::TerminalRun lauf = crt::testing::RunInTerminal(
      [&arbeit] {
        if (chdir(arbeit.c_str()) != 0) _exit(120);
        unsetenv("DOSDRIVE_C");
        setenv("TERM", "xterm", 1);
        const rlimit grenze{std::size_t{96} << 20, std::size_t{96} << 20};
        if (setrlimit(RLIMIT_AS, &grenze) != 0) _exit(122);
        execl(kProgramm.c_str(), kProgramm.c_str(), static_cast<char*>(nullptr));
        _exit(123);
      },
      {{"KAVENDOR", "s"}}, std::chrono::seconds(30));
  EXPECT_EQ(crt::testing::ExitStatus(lauf), 8);
  EXPECT_TRUE(crt::testing::SameMode(lauf.before, lauf.after));
  const std::size_t verlassen = lauf.output.rfind("\x1b[?1049l");
  const std::size_t bericht = lauf.output.find("Runtime error 8 at Speicher.");
  ASSERT_NE(bericht, std::string::npos) << lauf.output.substr(lauf.output.size() - 500);
  ASSERT_NE(verlassen, std::string::npos);
  EXPECT_GT(bericht, verlassen);
  EXPECT_EQ(std::filesystem::file_size(Arbeit() + "/A.PAS"), laenge);
  // The fatal report's clean-up applies: the work file the run made is gone.
  EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
}

}  // namespace
