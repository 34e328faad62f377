// The console in a real terminal: a child process runs on the slave side of
// a pseudo terminal, the test types on the master side and reads what the
// child draws.  Every way out must give the terminal back as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/pty_test_util.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "tests/sanitizers.h"

namespace {

using console::testing::ExitStatus;
using console::testing::IsRaw;
using console::testing::SameMode;
using console::testing::Step;
using console::testing::TerminalRun;

// Runs body with the console set up on the terminal; every step must be
// taken.
TerminalRun RunInTerminal(const std::function<void()>& body,
                          const std::vector<Step>& steps) {
  const TerminalRun run = console::testing::RunInTerminal(
      [&body] {
        console::UseKeyboard();
        console::ResetScreen();
        console::Init();
        body();
      },
      steps, std::chrono::seconds(20));
  EXPECT_EQ(run.steps_taken, steps.size()) << "it showed: " << run.output;
  return run;
}

constexpr const char* kEnterAlternate = "\x1b[?1049h";
constexpr const char* kLeaveAlternate = "\x1b[?1049l";

void ExpectGivenBack(const TerminalRun& run) {
  EXPECT_TRUE(run.raw_while_waiting);
  EXPECT_FALSE(IsRaw(run.before));
  EXPECT_TRUE(SameMode(run.before, run.after));
  EXPECT_NE(run.output.find(kEnterAlternate), std::string::npos);
  EXPECT_NE(run.output.rfind(kLeaveAlternate), std::string::npos);
}

// Reads `count` keys and shows their codes in one line, then waits for q.
std::function<void()> ShowKeys(int count) {
  return [count] {
    console::Write("Gr\x81\xE1");
    std::string codes = "Codes:";
    for (int i = 0; i < count; ++i)
      codes += std::to_string(console::ReadKey()) + ",";
    console::Write(codes);
    while (console::ReadKey() != 'q') {
    }
    std::exit(7);
  };
}

TEST(ConsoleInTerminal, KeysArriveAsPcCodesAndExitGivesTheTerminalBack) {
  const TerminalRun run = RunInTerminal(
      ShowKeys(9),
      {{"Gr\u00FC\u00DF", "\x03\x1b[A\xC3\xA4\x7f\x1b[1;5C\x13\x16", 0},
       {"Codes:3,0,72,132,8,0,116,19,22,", "q", 0}});
  EXPECT_EQ(ExitStatus(run), 7);
  ExpectGivenBack(run);
}

TEST(ConsoleInTerminal, LoneEscIsAKey) {
  const TerminalRun run = RunInTerminal(
      ShowKeys(1), {{"Gr\u00FC\u00DF", "\x1b", 0}, {"Codes:27,", "q", 0}});
  EXPECT_EQ(ExitStatus(run), 7);
}

TEST(ConsoleInTerminal, BreakAndSignalsEndAtTheKeyReadWithTheirStatus) {
  struct Case {
    const char* name;
    Step step;
    int status;
  };
  const Case cases[] = {
      {"Ctrl+\\", {"Gr\u00FC\u00DF", "\x1c", 0}, 255},
      {"Esc, then Ctrl+\\", {"Gr\u00FC\u00DF", "\x1b\x1c", 0}, 255},
      {"SIGINT", {"Gr\u00FC\u00DF", "", SIGINT}, 255},
      {"SIGTERM", {"Gr\u00FC\u00DF", "", SIGTERM}, 128 + SIGTERM},
      {"SIGHUP", {"Gr\u00FC\u00DF", "", SIGHUP}, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    const TerminalRun run = RunInTerminal(ShowKeys(1), {c.step});
    EXPECT_EQ(ExitStatus(run), c.status) << c.name;
    ExpectGivenBack(run);
  }
}

// Every signal that ends a program and is sent to ask for its end is a
// break request like SIGTERM, SIGPIPE and SIGXFSZ included (the failed
// write that comes with them from the kernel has its own error).
TEST(ConsoleInTerminal, EveryTerminatingSignalEndsAtTheKeyReadLikeSigterm) {
  for (const int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                        SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGRTMIN + 3}) {
    const TerminalRun run =
        RunInTerminal(ShowKeys(1), {{"Gr\u00FC\u00DF", "", sig}});
    EXPECT_EQ(ExitStatus(run), 128 + sig) << sig;
    ExpectGivenBack(run);
  }
}

// A crash gives the terminal back, then the program dies of its signal.
TEST(ConsoleInTerminal, CrashSignalsGiveTheTerminalBackAndStillKill) {
  const auto no_core = [](const std::function<void()>& body) {
    return [body] {
      const rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      body();
    };
  };
  for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    const TerminalRun run =
        RunInTerminal(no_core(ShowKeys(1)), {{"Gr\u00FC\u00DF", "", sig}});
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == sig) << sig;
    ExpectGivenBack(run);
  }
  // A real fault: a write to a page that may only be read.
  const TerminalRun run =
      RunInTerminal(no_core([] {
                      console::Write("vorher");
                      console::ReadKey();
                      void* page = mmap(nullptr, 4096, PROT_READ,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                      *static_cast<volatile char*>(page) = 1;
                      std::exit(0);
                    }),
                    {{"vorher", "x"}});
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSEGV);
  ExpectGivenBack(run);
}

// Runs body as a job of a shell would run: in a process group of its own in
// the terminal's foreground, below a session leader that waits for it and
// ends with its status.  A stop is only made for such a group.
std::function<void()> AsAJob(std::function<void()> body) {
  return [body] {
    const pid_t job = fork();
    if (job != 0) {
      int status = 0;
      waitpid(job, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    setpgid(0, 0);
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, nullptr);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
    body();
  };
}

// SIGTSTP gives the terminal back before the program stops; SIGCONT takes
// it again and draws the whole screen anew.
TEST(ConsoleInTerminal, StopGivesTheTerminalBackAndContinueRedrawsAll) {
  Step stop{"Gr\u00FC\u00DF", "", SIGTSTP};
  stop.to_foreground = true;
  Step resume{kLeaveAlternate, "", SIGCONT};
  resume.to_foreground = true;
  resume.once_stopped = true;
  const TerminalRun run = console::testing::RunInTerminal(
      AsAJob([] {
        console::UseKeyboard();
        console::ResetScreen();
        console::Init();
        ShowKeys(1)();
      }),
      {stop, resume, {"Gr\u00FC\u00DF", "x"}, {"Codes:120,", "q"}},
      std::chrono::seconds(20));
  ASSERT_EQ(run.steps_taken, 4u) << run.output;
  EXPECT_EQ(ExitStatus(run), 7);
  ExpectGivenBack(run);
  EXPECT_TRUE(run.raw_at_step[0]);
  EXPECT_FALSE(run.raw_at_step[1]) << "stopped in raw mode";
  EXPECT_TRUE(run.raw_at_step[2]) << "continued without raw mode";
  const std::size_t left = run.output.find(kLeaveAlternate);
  EXPECT_NE(run.output.find(kEnterAlternate, left), std::string::npos);
}

TEST(ConsoleInTerminal, CtrlBackslashIsAKeyWhenBreakCheckingIsOff) {
  const TerminalRun run = RunInTerminal(
      [] {
        console::SetCheckBreak(false);
        ShowKeys(1)();
      },
      {{"Gr\u00FC\u00DF", "\x1c", 0}, {"Codes:28,", "q", 0}});
  EXPECT_EQ(ExitStatus(run), 7);
}

TEST(ConsoleInTerminal, FatalErrorReportStaysReadableAfterTheEnd) {
  const TerminalRun run = RunInTerminal(
      [] {
        console::Write("vorher");
        console::ReadKey();
        runtime::Fatal(runtime::Status(5, "Test"));
      },
      {{"vorher", "x", 0}});
  EXPECT_EQ(ExitStatus(run), 5);
  ExpectGivenBack(run);
  const std::size_t left = run.output.rfind(kLeaveAlternate);
  const std::size_t report = run.output.find("Runtime error 5 at Test.");
  ASSERT_NE(report, std::string::npos) << run.output;
  EXPECT_GT(report, left);
}

// Busy for up to ms milliseconds without any safe point; true when input
// came in meanwhile.
bool WorkUntilInput(int ms) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) return true;
  }
  return false;
}

TEST(ConsoleInTerminal, WrittenLinesAreShownWhileTheProgramWorks) {
  const TerminalRun run = RunInTerminal(
      [] {
        console::Write("Bearbeite : A.PAS");
        WorkUntilInput(50);
        console::Write("     3 Zeilen");
        console::WriteLn();
        WorkUntilInput(50);
        console::Write("Bearbeite : B.PAS");
        // Not waiting for a key: only the console's own rendering shows it.
        std::exit(WorkUntilInput(20000) ? 0 : 1);
      },
      {{"B.PAS", "x", 0}});
  EXPECT_EQ(ExitStatus(run), 0);
  EXPECT_NE(run.output.find("A.PAS"), std::string::npos);
}

TEST(ConsoleInTerminal, SecondSignalWithoutASafePointEndsAtOnceAndRestores) {
  if (kThreadSanitized) {
    GTEST_SKIP() << "the thread sanitizer merges the second signal into the "
                    "first one, which its handler has not been given yet";
  }
  const TerminalRun run = RunInTerminal(
      [] {
        console::Write("arbeite");
        console::Flush();
        WorkUntilInput(20000);
        std::exit(0);
      },
      {{"arbeite", "", SIGTERM}, {"", "", SIGTERM}});
  EXPECT_EQ(ExitStatus(run), 128 + SIGTERM);
  ExpectGivenBack(run);
}

}  // namespace
