// The console in a real terminal: a child process runs on the slave side of
// a pseudo terminal, the test types on the master side and reads what the
// child draws.  Every way out must give the terminal back as it was.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/dos_error.h"

namespace {

struct TerminalRun {
  int status = -1;
  std::string output;
  // Overwritten at each step that is reached, so it ends up holding the mode seen just before the
  // last key or signal; it stays false if no step matched.
  bool raw_while_waiting = false;
  termios before{};
  termios after{};
};

// What the test does on the master side once the child's output holds
// `when`: type `keys`, or send `signal` when it is not 0.
struct Step {
  std::string when;
  std::string keys;
  int signal = 0;
};

// Every one of these flags must be off; a single one left on makes the mode count as not raw.
bool IsRaw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
         (t.c_iflag & (ICRNL | IXON)) == 0;
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag &&
         a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag;
}

// Opens the slave by name for each look, with O_NOCTTY so that the test process does not take it
// as its controlling terminal. If the open fails, the mode stays all zero, which IsRaw accepts as
// raw.
termios ModeOf(const std::string& slave_name) {
  termios mode{};
  const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    tcgetattr(slave, &mode);
    close(slave);
  }
  return mode;
}

[[noreturn]] void BecomeChild(const std::string& slave_name,
                              const std::function<void()>& body) {
  // The new session has no controlling terminal, so the following open, without O_NOCTTY, can make
  // the slave the controlling one. In the parent's session it could not take that role.
  setsid();
  const int slave = open(slave_name.c_str(), O_RDWR);
  // _exit skips the exit handlers and stdio buffers that the fork copied from the test process.
  if (slave < 0) _exit(120);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  crt::UseKeyboard();
  crt::ResetScreen();
  crt::Init();
  body();
  _exit(121);  // every body ends the program itself
}

// Runs body in a forked child and plays the steps strictly in order, each one only after its text
// has shown up. The loop alternates between checking for the child's end, collecting output and
// acting on at most one step.
TerminalRun RunInTerminal(const std::function<void()>& body,
                  const std::vector<Step>& steps) {
  TerminalRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  if (master < 0) return run;
  grantpt(master);
  unlockpt(master);
  const std::string slave_name = ptsname(master);
  winsize size = {};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &size);
  // Taken before the fork, so that nothing the child does to the terminal can be in it.
  run.before = ModeOf(slave_name);
  std::fflush(nullptr);  // the child must not write the parent's buffers again
  const pid_t child = fork();
  if (child == 0) BecomeChild(slave_name, body);
  std::size_t next_step = 0;
  std::size_t seen_up_to = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(child, &run.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child; its status then tells of a signal, which ExitStatus turns into -1.
      waitpid(child, &run.status, 0);
      ADD_FAILURE() << "the child did not end; it showed: " << run.output;
      break;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
    }
    if (next_step < steps.size()) {
      const Step& step = steps[next_step];
      // The search covers the collected output, so a text split over two reads is still found. It
      // starts behind the previous match, so one piece of output cannot serve two steps; an empty
      // text matches at once.
      const std::size_t at = run.output.find(step.when, seen_up_to);
      if (at != std::string::npos) {
        seen_up_to = at + step.when.size();
        // The mode must be sampled before acting, because the key or signal may end the child and
        // restore the terminal.
        run.raw_while_waiting = IsRaw(ModeOf(slave_name));
        if (step.signal != 0) {
          kill(child, step.signal);
        } else {
          EXPECT_EQ(write(master, step.keys.data(), step.keys.size()),
                    static_cast<ssize_t>(step.keys.size()));
        }
        ++next_step;
      }
    }
  }
  // What the child wrote last may still wait in the master.
  char buffer[4096];
  for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 50) > 0 && (p.revents & POLLIN);) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_EQ(next_step, steps.size()) << "it showed: " << run.output;
  // Read while the master is still open, since closing it takes the terminal away.
  run.after = ModeOf(slave_name);
  close(master);
  return run;
}

int ExitStatus(const TerminalRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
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
    crt::Write("Gr\x81\xE1");
    std::string codes = "Codes:";
    for (int i = 0; i < count; ++i) codes += std::to_string(crt::ReadKey()) + ",";
    crt::Write(codes);
    while (crt::ReadKey() != 'q') {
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
  // The q is sent only once 27 is on the screen, so the Esc has to be recognised without any byte
  // following it.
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
      {"SIGINT", {"Gr\u00FC\u00DF", "", SIGINT}, 255},
      {"SIGTERM", {"Gr\u00FC\u00DF", "", SIGTERM}, 128 + SIGTERM},
      {"SIGHUP", {"Gr\u00FC\u00DF", "", SIGHUP}, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    // No q is ever sent, so the child can only end through the break; SIGTERM, for example, gives
    // 128 + 15 = 143.
    const TerminalRun run = RunInTerminal(ShowKeys(1), {c.step});
    EXPECT_EQ(ExitStatus(run), c.status) << c.name;
    ExpectGivenBack(run);
  }
}

TEST(ConsoleInTerminal, CtrlBackslashIsAKeyWhenBreakCheckingIsOff) {
  const TerminalRun run = RunInTerminal(
      [] {
        // Set inside the body because the setting has to change in the child's process.
        crt::SetCheckBreak(false);
        ShowKeys(1)();
      },
      {{"Gr\u00FC\u00DF", "\x1c", 0}, {"Codes:28,", "q", 0}});
  EXPECT_EQ(ExitStatus(run), 7);
}

TEST(ConsoleInTerminal, FatalErrorReportStaysReadableAfterTheEnd) {
  const TerminalRun run = RunInTerminal(
      [] {
        crt::Write("vorher");
        // Holds the child until the test has sampled the raw mode and typed x.
        crt::ReadKey();
        dos::Fatal(5, "Test");
      },
      {{"vorher", "x", 0}});
  EXPECT_EQ(ExitStatus(run), 5);
  ExpectGivenBack(run);
  const std::size_t left = run.output.rfind(kLeaveAlternate);
  const std::size_t report = run.output.find("Runtime error 5 at Test.");
  ASSERT_NE(report, std::string::npos) << run.output;
  // Text drawn before the switch back would vanish with the alternate screen, so the report has to
  // follow the last switch.
  EXPECT_GT(report, left);
}

// Busy for up to ms milliseconds without any safe point; true when input
// came in meanwhile.
bool WorkUntilInput(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) return true;
  }
  return false;
}

TEST(ConsoleInTerminal, WrittenLinesAreShownWhileTheProgramWorks) {
  const TerminalRun run = RunInTerminal(
      [] {
        crt::Write("Bearbeite : A.PAS");
        WorkUntilInput(50);
        crt::Write("     3 Zeilen");
        crt::WriteLn();
        WorkUntilInput(50);
        crt::Write("Bearbeite : B.PAS");
        // Not waiting for a key: only the console's own rendering shows it.
        std::exit(WorkUntilInput(20000) ? 0 : 1);
      },
      {{"B.PAS", "x", 0}});
  // Status 0 proves that x arrived, and x is typed only after B.PAS was seen; without it the child
  // would exit with 1.
  EXPECT_EQ(ExitStatus(run), 0);
  EXPECT_NE(run.output.find("A.PAS"), std::string::npos);
}

TEST(ConsoleInTerminal, SecondSignalWithoutASafePointEndsAtOnceAndRestores) {
  // The first SIGTERM is only recorded as 143, as the child reads no key. The empty text lets the
  // second go out on a later round; its handler finds the break pending, restores the terminal and
  // leaves with the recorded status.
  const TerminalRun run = RunInTerminal(
      [] {
        crt::Write("arbeite");
        crt::Flush();
        WorkUntilInput(20000);
        std::exit(0);
      },
      {{"arbeite", "", SIGTERM}, {"", "", SIGTERM}});
  EXPECT_EQ(ExitStatus(run), 128 + SIGTERM);
  ExpectGivenBack(run);
}

}  // namespace
