// kavendor as a whole: the program is run in a scratch directory with its
// keys on standard input, and what it shows is read from the snapshots it
// prints on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/pty_test_util.h"
#include "tests/screens.h"
#include "tests/test_dir.h"

namespace {

const std::string kProgram = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kUUmlaut = "\xC3\xBC";  // the ü of the screen, as UTF-8
constexpr char kEsc = '\x1b';

struct Result {
  int status = -1;
  std::vector<Screen> screens;
};

bool IsMenu(const Screen& b) {
  return b.size() == 25 &&
         b[16].rfind("Lade Schl" + kUUmlaut + "sselworte", 0) == 0;
}

bool IsEmptyScreen(const Screen& b) {
  for (const std::string& line : b) {
    if (!line.empty()) return false;
  }
  return b.size() == 25;
}

class KavendorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    std::filesystem::create_directory(WorkFile());
  }

  std::string WorkFile() const { return dir.path() + "/arbeit"; }
  std::string DriveC() const { return dir.path() + "/laufwerk_c"; }

  // Runs kavendor in work/ on the keys; drive C is mapped when laufwerk_c
  // exists.  A file size limit makes every write past it fail as a full disk
  // does.
  Result StartProgram(const std::string& keys,
                      rlim_t file_limit = RLIM_INFINITY) {
    dir.Put("keys", keys);
    const bool with_c = std::filesystem::exists(DriveC());
    const std::string command =
        "cd '" + WorkFile() + "' && " +
        (with_c ? "DOSDRIVE_C='" + DriveC() + "' " : "env -u DOSDRIVE_C ") +
        "timeout -s KILL 60 '" + kProgram + "' --script <'" + dir.path() +
        "/keys' >'" + dir.path() + "/screen' 2>'" + dir.path() + "/errors'";
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = file_limit;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int raw_text = std::system(command.c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    Result e;
    e.status = WIFEXITED(raw_text) ? WEXITSTATUS(raw_text) : -1;
    e.screens = Screens(dir.Get("screen"));
    return e;
  }

  TestDir dir;
};

TEST_F(KavendorTest, TpKeyOfTheStartDirectoryAndEscEndsWithStatusZero) {
  dir.Put("arbeit/TP.KEY", "WriteLn\r\nbegin\r\n");
  const Result e = StartProgram(std::string(1, kEsc));
  EXPECT_EQ(e.status, 0);
  ASSERT_GE(e.screens.size(), 2u);
  const Screen& menu = e.screens.front();
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(menu[0], "Kavendor 4.01 - Pascal-Quelltext-Strukturierer");
  EXPECT_EQ(menu[2], "Direktionary  : " + WorkFile());
  EXPECT_EQ(menu[16], "Lade Schl" + kUUmlaut + "sselworte   Ja");
  // Below the root the list starts with "." and "..".
  EXPECT_EQ(menu[18], "            .           ..       TP.KEY");
  EXPECT_TRUE(IsEmptyScreen(e.screens.back()));
  EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\nWriteLn\r\n");
}

TEST_F(KavendorTest, FallbackKeywordFileAndStartDirectoryOnMappedDriveC) {
  dir.Put("laufwerk_c/TP/DATEN/TP.KEY", "end\r\nbegin\r\n");
  std::filesystem::create_directories(DriveC() + "/TP/PROGRAMM/UNTER");
  const Result e = StartProgram(std::string(1, kEsc));
  EXPECT_EQ(e.status, 0);
  ASSERT_FALSE(e.screens.empty());
  const Screen& menu = e.screens.front();
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(menu[2], "Direktionary  : C:\\TP\\PROGRAMM");
  EXPECT_EQ(menu[16], "Lade Schl" + kUUmlaut + "sselworte   Ja");
  EXPECT_EQ(menu[18], "            .           ..        UNTER");
  EXPECT_EQ(dir.Get("laufwerk_c/TP/DATEN/TP.KEY"), "begin\r\nend\r\n");
}

TEST_F(KavendorTest, WithoutDriveCAndWithoutKeywordFileSIsRefused) {
  dir.Put("arbeit/DEMO.PAS", "BEGIN\r\nEND.\r\n");
  const Result e = StartProgram(std::string("s") + kEsc);
  EXPECT_EQ(e.status, 0);
  ASSERT_GE(e.screens.size(), 2u);
  for (std::size_t i = 0; i + 1 < e.screens.size(); ++i) {
    ASSERT_TRUE(IsMenu(e.screens[i])) << i;
    EXPECT_EQ(e.screens[i][16], "Lade Schl" + kUUmlaut + "sselworte Nein");
    EXPECT_EQ(e.screens[i][2], "Direktionary  : " + WorkFile());
  }
  EXPECT_EQ(dir.Get("arbeit/DEMO.PAS"), "BEGIN\r\nEND.\r\n");
}

TEST_F(KavendorTest, SRewritesTheDirectoryAndComesBackToTheMenu) {
  dir.Put("arbeit/TP.KEY", "begin\r\nend\r\nWriteLn\r\n");
  dir.Put("arbeit/A.PAS", "BEGIN\r\nwriteln;\r\nEND.\r\n");
  dir.Put("arbeit/B.INC", "PROCEDURE p;\r\nBEGIN\r\nEND;\r\n");
  // The formatter's settings file: the menu's runs take the classic rules
  // and the menu's settings whatever it says.
  dir.Put("arbeit/kavendor.toml",
          "style = \"structured\"\ncase = \"U\"\nindent_width = 4\n");
  // A turns the indentation off for the second run.
  const Result e = StartProgram(std::string("sas") + kEsc);
  EXPECT_EQ(e.status, 0) << dir.Get("errors");
  EXPECT_EQ(dir.Get("arbeit/A.PAS"), "begin\r\n  WriteLn;\r\nend.\r\n");
  EXPECT_EQ(dir.Get("arbeit/B.INC"), "Procedure P;\r\nbegin\r\nend;\r\n");
  EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
  // The menu before the first run, after it, after A, after the second run.
  ASSERT_EQ(e.screens.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsMenu(e.screens[i])) << i;
  EXPECT_EQ(e.screens[1][4], "Automatische Neustrukturierung   Ja");
  EXPECT_EQ(e.screens[2][4], "Automatische Neustrukturierung Nein");
  EXPECT_TRUE(IsEmptyScreen(e.screens.back()));
}

TEST_F(KavendorTest, EndOfInputEndsTheProgramCleanly) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", "BEGIN\r\nEND.\r\n");
  for (const std::string& keys : {std::string(), std::string("ao")}) {
    const Result e = StartProgram(keys);
    EXPECT_EQ(e.status, 0);
    ASSERT_FALSE(e.screens.empty());
    EXPECT_TRUE(IsMenu(e.screens.back()));
    EXPECT_EQ(dir.Get("arbeit/A.PAS"), "BEGIN\r\nEND.\r\n");
  }
}

// Old text with lone CR line ends in the form the default settings give, so
// that the new text differs from it only in its CR LF line ends.
std::string OldText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "X := " + std::to_string(i) + ";\r";
  return text;
}

// Lone CR and lone LF line ends become CR LF.
std::string NewText(const std::string& old) {
  std::string spelling;
  for (const char c : old) {
    spelling +=
        c == '\r' || c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return spelling;
}

// A keyword file of that many distinct words of ten letters, LF ended, so
// that its write-back with CR LF is longer.
std::string Words(int count) {
  std::string words;
  for (int i = 0; i < count; ++i) {
    words += "Wort" + std::to_string(100000 + i) + "\n";
  }
  return words;
}

// Faults the disk and the file system really give: each ends the program
// with its report, and every file keeps or gets a whole text.
TEST_F(KavendorTest, RealFaultsEndWithTheReportAndLoseNoText) {
  const std::string source = OldText(20000);
  const std::string words = Words(800);
  using Contents = std::optional<std::string>;
  struct Case {
    const char* name;
    std::string tp_key;
    const char* read_only;  // made read-only before the start, or ""
    rlim_t limit;
    int status;
    const char* where_at;
    Contents a_pas, temp_pas, tp_key_after, tp_work;
    const char* words;  // what the report's second line says
  };
  const std::string tp_key = "begin\r\n";
  const Case cases[] = {
      {"read-only TP.KEY", tp_key, "TP.KEY", RLIM_INFINITY, 5, "Save_Keys",
       source, std::nullopt, tp_key, std::nullopt,
       "The keyword file TP.KEY cannot be written back tidied"},
      {"TP.KEY's write-back beyond the file size limit", words, "", 8192, 101,
       "Save_Keys", source, std::nullopt, words, std::nullopt,
       "it is unchanged and TP.$$$ was removed"},
      {"TEMP.PAS beyond the file size limit", tp_key, "", 65536, 101,
       "Zeile_Uebersetzen", source, std::nullopt, tp_key, std::nullopt,
       "A.PAS is unchanged and the incomplete TEMP.PAS was removed"},
      {"read-only input", tp_key, "A.PAS", RLIM_INFINITY, 5, "Erase", source,
       std::nullopt, tp_key, std::nullopt,
       "A.PAS is read-only (or no ordinary file), so its new text was not "
       "put in its place; A.PAS is unchanged and TEMP.PAS was removed."},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(WorkFile());
    dir.Put("arbeit/TP.KEY", f.tp_key);
    dir.Put("arbeit/A.PAS", source);
    if (*f.read_only != '\0')
      dir.Chmod(std::string("arbeit/") + f.read_only, 0444);
    const Result e = StartProgram(std::string("s") + kEsc, f.limit);
    EXPECT_EQ(e.status, f.status);
    const std::string error = dir.Get("errors");
    const std::string first = "Runtime error " + std::to_string(f.status) +
                              " at " + f.where_at + ".\n";
    EXPECT_EQ(error.substr(0, first.size()), first);
    const std::string second = error.substr(first.size());
    EXPECT_NE(second.find(f.words), std::string::npos) << second;
    EXPECT_EQ(second.find('\n'), second.size() - 1) << second;
    const auto contents = [&](const std::string& name) -> Contents {
      if (!dir.Exists("arbeit/" + name)) return std::nullopt;
      return dir.Get("arbeit/" + name);
    };
    EXPECT_EQ(contents("A.PAS"), f.a_pas);
    EXPECT_EQ(contents("TEMP.PAS"), f.temp_pas);
    EXPECT_EQ(contents("TP.KEY"), f.tp_key_after);
    EXPECT_EQ(contents("TP.$$$"), f.tp_work);
  }
}

// What holds a work file's name already is never opened, followed or
// changed, and nothing waits on a pipe: the program ends with error 80
// before anything has changed.
TEST_F(KavendorTest, WorkFileNamesHeldByLinksPipesOrDirectoriesAreLeftAlone) {
  struct Kind {
    const char* was;
    std::function<int(const std::string&)> create;
  };
  const std::string outside_dir = dir.path() + "/DRAUSSEN";
  const Kind kinds[] = {
      {"link to a file outside",
       [&](const std::string& p) {
         return symlink(outside_dir.c_str(), p.c_str());
       }},
      {"dangling link",
       [&](const std::string& p) {
         return symlink((dir.path() + "/NEU").c_str(), p.c_str());
       }},
      {"link to a device",
       [](const std::string& p) { return symlink("/dev/null", p.c_str()); }},
      {"pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"directory",
       [](const std::string& p) { return mkdir(p.c_str(), 0755); }},
  };
  const std::string source = "X := 1;\n";
  struct WorkName {
    const char* name;
    const char* where_at;
  };
  // TEMP.PAS in the run; TP.$$$ at start-up, beside the keyword file.
  for (const WorkName a :
       {WorkName{"TEMP.PAS", "Open"}, WorkName{"TP.$$$", "Save_Keys"}}) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(a.name) + ": " + kind.was);
      std::filesystem::remove_all(WorkFile());
      std::filesystem::create_directory(WorkFile());
      dir.Put("DRAUSSEN", "outside\r\n");
      dir.Put("arbeit/TP.KEY", "begin\r\n");
      dir.Put("arbeit/A.PAS", source);
      const std::string path = WorkFile() + "/" + a.name;
      ASSERT_EQ(kind.create(path), 0);
      struct stat before {};
      ASSERT_EQ(lstat(path.c_str(), &before), 0);
      const Result e = StartProgram(std::string("s") + kEsc);
      EXPECT_EQ(e.status, 80);
      EXPECT_EQ(dir.Get("errors").rfind("Runtime error 80 at " +
                                            std::string(a.where_at) + ".\n" +
                                            a.name + " exists already",
                                        0),
                0u)
          << dir.Get("errors");
      EXPECT_EQ(dir.Get("arbeit/A.PAS"), source);
      EXPECT_EQ(dir.Get("arbeit/TP.KEY"), "begin\r\n");
      EXPECT_EQ(dir.Get("DRAUSSEN"), "outside\r\n");
      EXPECT_FALSE(dir.Exists("NEU"));
      struct stat after {};
      ASSERT_EQ(lstat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
  }
}

// Holds the lock of a directory as another program's run would.
class ForeignLock {
 public:
  explicit ForeignLock(const std::string& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  ~ForeignLock() { Release(); }
  void Release() {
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
  const std::string source = OldText(10);
  std::filesystem::create_directories(DriveC() + "/TP/PROGRAMM");
  const std::string program = DriveC() + "/TP/PROGRAMM";
  dir.Put("laufwerk_c/TP/PROGRAMM/A.PAS", source);
  dir.Put("keys", std::string("s") + kEsc);
  const auto start_it = [&] {
    const std::string command =
        "cd '" + program + "' && DOSDRIVE_C='" + DriveC() +
        "' timeout -s KILL 60 '" + kProgram + "' --script <'" + dir.path() +
        "/keys' >/dev/null 2>'" + dir.path() + "/errors'";
    const int raw_text = std::system(command.c_str());
    return WIFEXITED(raw_text) ? WEXITSTATUS(raw_text) : -1;
  };
  {
    ForeignLock locks(program);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(start_it(), 33);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(1500));
    EXPECT_EQ(dir.Get("errors"),
              "Runtime error 33 at Lock.\nAnother program is working in this "
              "directory (it held the directory's lock for more than two "
              "seconds); nothing was changed. Start again once it has "
              "finished.\n");
    EXPECT_EQ(dir.Get("laufwerk_c/TP/PROGRAMM/A.PAS"), source);
    EXPECT_FALSE(dir.Exists("laufwerk_c/TP/PROGRAMM/TEMP.PAS"));
  }
  {
    // A lock given up within the wait: the run goes ahead.
    ForeignLock locks(program);
    std::thread release([&locks] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      locks.Release();
    });
    EXPECT_EQ(start_it(), 0) << dir.Get("errors");
    release.join();
    EXPECT_EQ(dir.Get("laufwerk_c/TP/PROGRAMM/A.PAS"), NewText(source));
  }
}

// Programs started at the same moment in one directory mix nothing: each
// either runs whole or refuses with error 33; every file ends with its old or
// its new text, and TP.KEY, which each of them loads and writes back at
// start-up, is always there.
TEST_F(KavendorTest, ProgramsStartedTogetherInOneDirectoryMixNothing) {
  const std::string old = OldText(50);
  const std::string spelling = NewText(old);
  dir.Put("keys", std::string("s") + kEsc);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    std::filesystem::remove_all(WorkFile());
    std::filesystem::create_directory(WorkFile());
    dir.Put("arbeit/TP.KEY", "end\nbegin\n");
    for (int i = 0; i < 300; ++i) {
      dir.Put("arbeit/F" + std::to_string(i) + ".PAS",
              old + "{" + std::to_string(i) + "}\n");
    }
    std::string command = "cd '" + WorkFile() + "' && unset DOSDRIVE_C; ";
    for (int p = 0; p < 4; ++p) {
      command += "(timeout -s KILL 60 '" + kProgram + "' --script <'" +
                 dir.path() + "/keys' >/dev/null 2>'" + dir.path() + "/errors" +
                 std::to_string(p) + "'; echo $? >'" + dir.path() + "/status" +
                 std::to_string(p) + "') & ";
    }
    command += "wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int ran = 0;
    for (int p = 0; p < 4; ++p) {
      const std::string status = dir.Get("status" + std::to_string(p));
      const std::string error = dir.Get("errors" + std::to_string(p));
      EXPECT_TRUE((status == "0\n" && error.empty()) ||
                  (status == "33\n" &&
                   error.starts_with("Runtime error 33 at Lock.\n")))
          << status << error;
      ran += status == "0\n";
    }
    EXPECT_GE(ran, 1);
    for (int i = 0; i < 300; ++i) {
      const std::string name = "arbeit/F" + std::to_string(i) + ".PAS";
      const std::string text = dir.Get(name);
      const std::string marker = "{" + std::to_string(i) + "}";
      ASSERT_TRUE(text == old + marker + "\n" ||
                  text == spelling + marker + "\r\n")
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
  const std::string probe = "unshare -m sh -c 'mount -t tmpfs none \"" +
                            WorkFile() + "\"' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) {
    GTEST_SKIP() << "no private mount namespace with a tmpfs";
  }
  const std::string words = Words(800);
  struct Case {
    const char* name;
    std::string source;
    std::string tp_key;
    std::size_t filler;  // bytes of another file on the disk
    const char* where_at;
  };
  const Case cases[] = {
      {"rewrite", OldText(4000), "begin\r\n", 0, ""},
      {"keyword write-back", OldText(1), words, 48 * 1024, "Save_Keys"},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    for (const char* d : {"/vorher", "/nachher"}) {
      std::filesystem::remove_all(dir.path() + d);
      std::filesystem::create_directory(dir.path() + d);
    }
    dir.Put("vorher/TP.KEY", f.tp_key);
    dir.Put("vorher/A.PAS", f.source);
    if (f.filler > 0) dir.Put("vorher/FUELLER", std::string(f.filler, 'f'));
    dir.Put("keys", std::string("s") + kEsc);
    const std::string d = dir.path();
    const std::string command =
        "unshare -m sh -c 'mount -t tmpfs -o size=64k none \"" + WorkFile() +
        "\" && cp -a \"" + d + "/vorher/.\" \"" + WorkFile() + "/\" && cd \"" +
        WorkFile() + "\" && env -u DOSDRIVE_C \"" + kProgram +
        "\" --script <\"" + d + "/keys\" >\"" + d + "/screen\" 2>\"" + d +
        "/errors\"; echo $? >\"" + d + "/status\"; cp -a . \"" + d +
        "/nachher/\"'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Get("status"), "101\n");
    const std::string error = dir.Get("errors");
    EXPECT_EQ(error.rfind("Runtime error 101 at " + std::string(f.where_at), 0),
              0u)
        << error;
    EXPECT_EQ(dir.Get("nachher/A.PAS"), f.source);
    EXPECT_EQ(dir.Get("nachher/TP.KEY"), f.tp_key);
    EXPECT_FALSE(dir.Exists("nachher/TEMP.PAS"));
    EXPECT_FALSE(dir.Exists("nachher/TP.$$$"));
  }
}

using console::testing::Step;
using console::testing::TerminalRun;

// Runs kavendor in work/ in a terminal and takes the steps in turn.
// ends_at_once: the program is to end from a signal handler, which leaves
// its threads as they are; the thread sanitizer is told not to take them for
// threads the program forgot.
TerminalRun InTerminal(const std::string& work, const std::vector<Step>& steps,
                       bool ends_at_once = false) {
  return console::testing::RunInTerminal(
      [&work, ends_at_once] {
        if (chdir(work.c_str()) != 0) _exit(121);
        unsetenv("DOSDRIVE_C");
        setenv("TERM", "xterm", 1);
        if (ends_at_once) {
          const char* given = getenv("TSAN_OPTIONS");
          const std::string options =
              std::string(given != nullptr ? given : "") +
              " report_thread_leaks=0";
          setenv("TSAN_OPTIONS", options.c_str(), 1);
        }
        execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
        _exit(122);
      },
      steps, std::chrono::seconds(60));
}

constexpr const char* kLeaveAlternate = "\x1b[?1049l";

// In a terminal: after Esc the terminal is back in the mode it was in.
TEST_F(KavendorTest, TerminalModeIsRestoredAfterEsc) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  const TerminalRun run = InTerminal(WorkFile(), {{"KAVENDOR", "\x1b"}});
  EXPECT_EQ(run.steps_taken, 1u) << "the menu never showed";
  EXPECT_EQ(console::testing::ExitStatus(run), 0);
  EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
}

TEST_F(KavendorTest, FatalReportInATerminalComesAfterTheRestore) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", "X := 1;\n");
  dir.Chmod("arbeit/A.PAS", 0444);
  const TerminalRun run = InTerminal(WorkFile(), {{"KAVENDOR", "s"}});
  EXPECT_EQ(console::testing::ExitStatus(run), 5);
  EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
  const std::size_t left_alone = run.output.rfind(kLeaveAlternate);
  const std::size_t report = run.output.find("Runtime error 5 at Erase.");
  ASSERT_NE(left_alone, std::string::npos);
  ASSERT_NE(report, std::string::npos) << run.output;
  EXPECT_GT(report, left_alone);
  EXPECT_EQ(dir.Get("arbeit/A.PAS"), "X := 1;\n");
}

// A break or a terminating signal during a run is honoured before the next
// file: every file holds its old or its new text, whole, and no TEMP.PAS is
// left.  A second signal ends the program at once, and the file being
// rewritten keeps its old text; its incomplete TEMP.PAS is removed too.
TEST_F(KavendorTest, BreakAndSignalsDuringARunLeaveEveryFileOldOrNew) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int status;
  };
  const Step start{"KAVENDOR", "s"};
  const Case cases[] = {
      {"Ctrl+\\", {start, {"Bearbeite", "\x1c"}}, 255},
      {"Esc, then Ctrl+\\", {start, {"Bearbeite", "\x1b\x1c"}}, 255},
      {"SIGTERM", {start, {"Bearbeite", "", SIGTERM}}, 128 + SIGTERM},
      {"SIGHUP", {start, {"Bearbeite", "", SIGHUP}}, 128 + SIGHUP},
      {"SIGQUIT", {start, {"Bearbeite", "", SIGQUIT}}, 128 + SIGQUIT},
      {"SIGUSR1", {start, {"Bearbeite", "", SIGUSR1}}, 128 + SIGUSR1},
      {"SIGPIPE", {start, {"Bearbeite", "", SIGPIPE}}, 128 + SIGPIPE},
      {"SIGXFSZ", {start, {"Bearbeite", "", SIGXFSZ}}, 128 + SIGXFSZ},
      {"hang-up", {start, {"Bearbeite", "", 0, true}}, 128 + SIGHUP},
      {"two SIGTERMs",
       {start, {"Bearbeite", "", SIGTERM}, {"", "", SIGTERM}},
       128 + SIGTERM},
  };
  const std::string old = OldText(3000);
  const std::string spelling = NewText(old);
  // Enough files that the run is still busy when the keys and signals come,
  // with workers reading ahead on every core (400 were put in place before a
  // hang-up came, now and then, once the commits took a few microseconds).
  constexpr int kFiles = 1200;
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(WorkFile());
    dir.Put("arbeit/TP.KEY", "begin\r\n");
    for (int i = 0; i < kFiles; ++i)
      dir.Put("arbeit/F" + std::to_string(i) + ".PAS", old);
    const bool second_signal = f.steps.size() > 2;
    const TerminalRun run = InTerminal(WorkFile(), f.steps, second_signal);
    EXPECT_EQ(run.steps_taken, f.steps.size());
    EXPECT_EQ(console::testing::ExitStatus(run), f.status);
    if (!f.steps.back().hang_up) {
      EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
    }
    for (int i = 0; i < kFiles; ++i) {
      const std::string text = dir.Get("arbeit/F" + std::to_string(i) + ".PAS");
      EXPECT_TRUE(text == old || text == spelling) << i;
    }
    EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
  }
}

// A second signal in the middle of a long pass ends the program there: the
// file keeps its old text and the TEMP.PAS the pass was writing is removed,
// so that the next run is not stopped by it.  Both signals come a few
// milliseconds after the start, while the long pass runs.
TEST_F(KavendorTest, ASecondSignalInTheMiddleOfAPassLeavesNoWorkFile) {
  const std::string old = OldText(4000000);
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/A.PAS", old);
  const TerminalRun run = InTerminal(
      WorkFile(), {{"KAVENDOR", "s"}, {"", "", SIGTERM}, {"", "", SIGTERM}});
  EXPECT_EQ(console::testing::ExitStatus(run), 128 + SIGTERM);
  EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
  EXPECT_TRUE(dir.Get("arbeit/A.PAS") == old);
  EXPECT_FALSE(dir.Exists("arbeit/TEMP.PAS"));
}

}  // namespace
