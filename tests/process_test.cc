// kavendor as a process under a hostile start: standard streams closed, a
// memory limit, a line of 40 MB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/pty_test_util.h"
#include "tests/sanitizers.h"
#include "tests/test_dir.h"

namespace {

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kMorandex = std::string(KAV_BINARY_DIR) + "/morandex";

struct Launch {
  bool stdin_closed = false;
  bool stdout_closed = false;
  bool stderr_closed = false;
  const char* program = nullptr;  // kavendor when not given
};

struct Outcome {
  int status = -1;       // exit status, -1 when killed
  long peak_kbytes = 0;  // peak resident memory
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kKavendor)) << kKavendor;
    std::filesystem::create_directory(WorkDir());
  }
  std::string WorkDir() const { return dir.path() + "/work_dir"; }

  // Runs the program in work_dir/ on the keys, killed after 30 s.
  Outcome Run(const std::string& keys, const Launch& s) {
    dir.Put("keys", keys);
    const std::string keys_path = dir.path() + "/keys";
    const std::string screen = dir.path() + "/screen";
    const std::string errors = dir.path() + "/errors";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(WorkDir().c_str()) != 0) _exit(120);
      unsetenv("DOSDRIVE_C");
      const auto redirect = [](int fd, const std::string& path, int flags) {
        const int opened = open(path.c_str(), flags, 0644);
        if (opened < 0 || dup2(opened, fd) < 0) _exit(121);
        close(opened);
      };
      redirect(0, keys_path, O_RDONLY);
      redirect(1, screen, O_WRONLY | O_CREAT | O_TRUNC);
      redirect(2, errors, O_WRONLY | O_CREAT | O_TRUNC);
      if (s.stdin_closed) close(0);
      if (s.stdout_closed) close(1);
      if (s.stderr_closed) close(2);
      const char* program =
          s.program != nullptr ? s.program : kKavendor.c_str();
      execl(program, program, "--script", static_cast<char*>(nullptr));
      _exit(123);
    }
    Outcome e;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int raw_status = 0;
    rusage usage{};
    while (wait4(pid, &raw_status, WNOHANG, &usage) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        wait4(pid, &raw_status, 0, &usage);
        ADD_FAILURE() << "kavendor did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    e.status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -1;
    e.peak_kbytes = usage.ru_maxrss;
    return e;
  }

  TestDir dir;
};

// Each closed stream is opened on /dev/null before any file is opened, so
// that no file of the program takes its number.
TEST_F(ProcessTest, ClosedStandardStreamsGetNoFileOfTheProgram) {
  struct Case {
    const char* name;
    Launch start;
    std::string keys;
    int status;
    const char* a_pas_after;  // A.PAS afterwards
  };
  const Case cases[] = {
      // The end of the input: ends at once, nothing rewritten.
      {"stdin", {true, false, false}, "s\x1b", 0, "x := 1;\n"},
      {"stdout", {false, true, false}, "s\x1b", 0, "X := 1;\n"},
      {"stderr", {false, false, true}, "s\x1b", 0, "X := 1;\n"},
      {"all three", {true, true, true}, "", 0, "x := 1;\n"},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(WorkDir());
    dir.Put("work_dir/TP.KEY", "begin\r\n");
    dir.Put("work_dir/A.PAS", "x := 1;\n");
    const Outcome e = Run(f.keys, f.start);
    EXPECT_EQ(e.status, f.status) << dir.Get("errors");
    EXPECT_EQ(dir.Get("work_dir/A.PAS"), f.a_pas_after);
    EXPECT_EQ(dir.Get("work_dir/TP.KEY"), "begin\r\n");
    EXPECT_FALSE(dir.Exists("work_dir/TEMP.PAS"));
    EXPECT_FALSE(dir.Exists("work_dir/TP.$$$"));
  }
}

// A fatal report with standard error closed goes nowhere, not into a file.
TEST_F(ProcessTest, FatalReportWithStandardErrorClosedLeavesTheFilesAlone) {
  dir.Put("work_dir/TP.KEY", "begin\r\n");
  dir.Put("work_dir/A.PAS", "x := 1;\n");
  dir.Chmod("work_dir/A.PAS", 0444);
  const Outcome e = Run("s\x1b", {false, false, true});
  EXPECT_EQ(e.status, 5);
  EXPECT_EQ(dir.Get("work_dir/A.PAS"), "x := 1;\n");
  EXPECT_EQ(dir.Get("work_dir/TP.KEY"), "begin\r\n");
}

// Writes one line of `edge`, `piece` repeated `times` times, `edge` and CR LF
// straight into the file: the test process must not hold the text, as a
// forked child counts what its parent held until it starts the program.
void WriteOneLine(const std::string& path, const std::string& edge,
                  const std::string& piece, std::size_t times) {
  std::ofstream out(path, std::ios::binary);
  out << edge;
  for (std::size_t i = 0; i < times; ++i) out << piece;
  out << edge << "\r\n";
}

// Peak memory follows the longest line only a few times over: about twice
// its length, more where every character needs a marker (the masked line is
// then twice as long itself) or every word is marked in the listing.  The
// text comes out whole.
TEST_F(ProcessTest, PeakMemoryForOneLongLineIsAFewTimesItsLength) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory counts too";
  constexpr std::size_t kTimes = std::size_t{32} << 20;
  constexpr long kBaseKb = 8 << 10;  // the program without the line
  struct Case {
    const char* name;
    std::string program;
    std::string keys;
    std::string edge;
    std::string piece;
    double factor;  // the line's length that many times at most
  };
  const std::string list_keys = "sA\r\r\x1b";  // A.PAS, the loaded keywords
  const Case cases[] = {
      {"words", kKavendor, "s\x1b", "", "ab ", 2.3},
      {"umlauts in a string", kKavendor, "s\x1b", "'", "\x84", 4.3},
      {"listing of words", kMorandex, list_keys, "", "ab ", 2.3},
      {"listing of umlauts", kMorandex, list_keys, "'", "\x84", 4.3},
      {"listing of keywords", kMorandex, list_keys, "", "begin ", 3.5},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove_all(WorkDir());
    dir.Put("work_dir/TP.KEY", "begin\r\n");
    WriteOneLine(WorkDir() + "/A.PAS", f.edge, f.piece,
                 kTimes / f.piece.size());
    const auto length = std::filesystem::file_size(WorkDir() + "/A.PAS");
    Launch start;
    start.program = f.program.c_str();
    const Outcome e = Run(f.keys, start);
    EXPECT_EQ(e.status, 0) << dir.Get("errors");
    const long line_kb = static_cast<long>(length >> 10);
    EXPECT_LE(e.peak_kbytes, static_cast<long>(f.factor * line_kb) + kBaseKb);
    EXPECT_EQ(std::filesystem::file_size(WorkDir() + "/A.PAS"), length);
    if (f.program == kMorandex) {
      EXPECT_GT(std::filesystem::file_size(WorkDir() + "/A.TXT"), length);
    }
  }
}

// A crash signal during a run gives the terminal back and kills the program
// by that signal; every file still has a whole text under its name.
TEST_F(ProcessTest, CrashSignalDuringARunRestoresTheTerminal) {
  std::string old_text;
  for (int i = 0; i < 3000; ++i) old_text += "x := 1;\r\n";
  std::string new_text;
  for (int i = 0; i < 3000; ++i) new_text += "X := 1;\r\n";
  const std::string work_dir = WorkDir();
  for (const int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    std::filesystem::remove_all(WorkDir());
    dir.Put("work_dir/TP.KEY", "begin\r\n");
    for (int i = 0; i < 100; ++i)
      dir.Put("work_dir/F" + std::to_string(i) + ".PAS", old_text);
    const console::testing::TerminalRun run = console::testing::RunInTerminal(
        [&work_dir] {
          if (chdir(work_dir.c_str()) != 0) _exit(120);
          unsetenv("DOSDRIVE_C");
          setenv("TERM", "xterm", 1);
          const rlimit none{0, 0};
          setrlimit(RLIMIT_CORE, &none);
          execl(kKavendor.c_str(), kKavendor.c_str(),
                static_cast<char*>(nullptr));
          _exit(123);
        },
        {{"KAVENDOR", "s"}, {"Bearbeite", "", sig}}, std::chrono::seconds(30));
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == sig);
    EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos);
    for (int i = 0; i < 100; ++i) {
      const std::string text =
          dir.Get("work_dir/F" + std::to_string(i) + ".PAS");
      EXPECT_TRUE(text == old_text || text == new_text) << i;
    }
  }
}

// The workers of the run, as they are named.
std::vector<pid_t> Workers(pid_t pid) {
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(
           "/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "read-ahead") {
      threads.push_back(std::stoi(task.path().filename().string()));
    }
  }
  return threads;
}

// A crash signal that reaches a worker (sent by kill, or a fault there)
// ends the program as one that reaches its own thread does: killed by the
// signal, every file whole, and no TEMP.PAS left for the next run to stop at.
TEST_F(ProcessTest, CrashSignalOnAWorkerLeavesNoWorkFile) {
  std::string old_text;
  for (int i = 0; i < 3000; ++i) old_text += "x := 1;\r\n";
  std::string new_text;
  for (int i = 0; i < 3000; ++i) new_text += "X := 1;\r\n";
  // Enough files that the run is still at them when the signal comes 25 ms
  // after its first worker (400 were not always).
  constexpr int kFiles = 1200;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove_all(WorkDir());
    dir.Put("work_dir/TP.KEY", "begin\r\n");
    for (int i = 0; i < kFiles; ++i) {
      dir.Put("work_dir/F" + std::to_string(i) + ".PAS", old_text);
    }
    dir.Put("keys", "s\x1b");
    const std::string keys = dir.path() + "/keys";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(WorkDir().c_str()) != 0) _exit(120);
      unsetenv("DOSDRIVE_C");
      const rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      const int in = open(keys.c_str(), O_RDONLY);
      const int out = open("/dev/null", O_WRONLY);
      if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(121);
      execl(kKavendor.c_str(), kKavendor.c_str(), "--script",
            static_cast<char*>(nullptr));
      _exit(123);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<pid_t> workers;
    int status = 0;
    while ((workers = Workers(pid)).empty() &&
           waitpid(pid, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(workers.empty()) << "the run started no worker";
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
    syscall(SYS_tgkill, pid, workers.front(), SIGABRT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_FALSE(dir.Exists("work_dir/TEMP.PAS"));
    for (int i = 0; i < kFiles; ++i) {
      const std::string text =
          dir.Get("work_dir/F" + std::to_string(i) + ".PAS");
      EXPECT_TRUE(text == old_text || text == new_text) << i;
    }
  }
}

// Out of memory is a fatal error like the others: the terminal is given
// back, the report follows, the status is DOS's "insufficient memory", and
// the source keeps its text.
TEST_F(ProcessTest, OutOfMemoryEndsWithTheReportAndTheTerminalRestored) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  dir.Put("work_dir/TP.KEY", "begin\r\n");
  WriteOneLine(WorkDir() + "/A.PAS", "", "x := 1; ", std::size_t{8} << 20);
  const auto length = std::filesystem::file_size(WorkDir() + "/A.PAS");
  const std::string work_dir = WorkDir();
  const console::testing::TerminalRun run = console::testing::RunInTerminal(
      [&work_dir] {
        if (chdir(work_dir.c_str()) != 0) _exit(120);
        unsetenv("DOSDRIVE_C");
        setenv("TERM", "xterm", 1);
        const rlimit limit{std::size_t{96} << 20, std::size_t{96} << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(122);
        execl(kKavendor.c_str(), kKavendor.c_str(),
              static_cast<char*>(nullptr));
        _exit(123);
      },
      {{"KAVENDOR", "s"}}, std::chrono::seconds(30));
  EXPECT_EQ(console::testing::ExitStatus(run), 8);
  EXPECT_TRUE(console::testing::SameMode(run.before, run.after));
  const std::size_t left = run.output.rfind("\x1b[?1049l");
  const std::size_t report = run.output.find("Runtime error 8 at Speicher.");
  ASSERT_NE(report, std::string::npos)
      << run.output.substr(run.output.size() - 500);
  ASSERT_NE(left, std::string::npos);
  EXPECT_GT(report, left);
  EXPECT_EQ(std::filesystem::file_size(WorkDir() + "/A.PAS"), length);
  // The fatal report's clean-up applies: the work file the run made is gone.
  EXPECT_FALSE(dir.Exists("work_dir/TEMP.PAS"));
}

}  // namespace

namespace {

// The formatter's report of memory running out names the file it was
// reading, as its other one-line reports do.
TEST(FormatterProcessTest, OutOfMemoryNamesTheFile) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  TestDir dir;
  WriteOneLine(dir.path() + "/A.PAS", "", "x := 1; ", std::size_t{8} << 20);
  for (const char* mode : {"--stdout", "--check"}) {
    SCOPED_TRACE(mode);
    const std::string command =
        "cd '" + dir.path() + "' && ulimit -v 98304 && env -u DOSDRIVE_C '" +
        kKavendor + "' " + mode + " A.PAS >/dev/null 2>errors";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 8);
    EXPECT_EQ(dir.Get("errors"),
              "kavendor: A.PAS: memory ran out while it was read (a line "
              "takes a few times its length); nothing was changed. (Runtime "
              "error 8 at Speicher)\n");
  }
}

}  // namespace
