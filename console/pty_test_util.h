// Tests in a real terminal: a child process runs on the slave side of a
// pseudo terminal of 80 x 25, and the test reads what it draws on the master
// side and acts on it step by step (types keys, sends a signal, hangs up).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace console::testing {

// What the test does once the child's output (after the previous step's
// match) holds `when`: type `keys`, or send `signal` when it is not 0 (to
// the terminal's foreground process group, as the shell's job control does,
// when `to_foreground` is set), or hang up (close the master side) when
// `hang_up` is set.
struct Step {
  std::string when;
  std::string keys;
  int signal = 0;
  bool hang_up = false;
  bool to_foreground = false;
  // Taken only once the terminal's foreground process has stopped, as a
  // shell continues a job only after it saw it stop.
  bool once_stopped = false;
};

struct TerminalRun {
  int status = -1;
  std::string output;
  std::size_t steps_taken = 0;
  bool raw_while_waiting = false;  // the mode seen at the last step taken
  std::vector<bool> raw_at_step;   // the mode seen at each step taken
  termios before{};
  termios after{};  // not read after a hang-up
};

inline bool IsRaw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
         (t.c_iflag & (ICRNL | IXON)) == 0;
}

inline bool SameMode(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag &&
         a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag;
}

inline termios ModeOf(const std::string& slave_name) {
  termios mode{};
  const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    tcgetattr(slave, &mode);
    close(slave);
  }
  return mode;
}

inline int ExitStatus(const TerminalRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

namespace detail {

// True when process pid is stopped (state T in /proc/pid/stat).
inline bool IsStopped(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* stat = std::fopen(path, "r");
  if (stat == nullptr) return false;
  char line[512] = {};
  const bool got = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  const char* after_name = got ? std::strrchr(line, ')') : nullptr;
  return after_name != nullptr && after_name[1] == ' ' && after_name[2] == 'T';
}

// Waits, up to two seconds, until no signal sig stands pending for process
// pid (in /proc/pid/status): a second one sent before the first is taken
// would be one with it.
inline void WaitUntilTaken(pid_t pid, int sig) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  const unsigned long long bit = 1ULL << (sig - 1);
  for (int i = 0; i < 2000; ++i) {
    FILE* status = std::fopen(path, "r");
    if (status == nullptr) return;
    bool pending = false;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned long long mask = 0;
      if ((std::sscanf(line, "SigPnd: %llx", &mask) == 1 ||
           std::sscanf(line, "ShdPnd: %llx", &mask) == 1) &&
          (mask & bit) != 0) {
        pending = true;
      }
    }
    std::fclose(status);
    if (!pending) return;
    usleep(1000);
  }
}

// The child must not keep the master open, or the terminal could never
// hang up on it; `child` ends the process itself.
[[noreturn]] inline void BecomeChild(int master, const std::string& slave_name,
                                     const std::function<void()>& child) {
  close(master);
  setsid();
  const int slave = open(slave_name.c_str(), O_RDWR);
  if (slave < 0) _exit(120);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  child();
  _exit(121);
}

// Reads what the master holds, waiting up to wait_ms for it; false when
// nothing came.
inline bool ReadOnce(int master, std::string& output, int wait_ms) {
  pollfd p{master, POLLIN, 0};
  if (poll(&p, 1, wait_ms) <= 0 || !(p.revents & POLLIN)) return false;
  char buffer[4096];
  const ssize_t got = read(master, buffer, sizeof buffer);
  if (got <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(got));
  return true;
}

}  // namespace detail

// Runs `child` in a fresh terminal and takes the steps in turn while it
// runs; a child that outlives `limit` is killed and the test fails.
inline TerminalRun RunInTerminal(const std::function<void()>& child,
                                 const std::vector<Step>& steps,
                                 std::chrono::seconds limit) {
  TerminalRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  if (master < 0) return run;
  grantpt(master);
  unlockpt(master);
  const std::string slave_name = ptsname(master);
  winsize size = {};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &size);
  run.before = ModeOf(slave_name);
  std::fflush(nullptr);  // the child must not write the parent's buffers again
  const pid_t pid = fork();
  if (pid == 0) detail::BecomeChild(master, slave_name, child);

  std::size_t seen_up_to = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (waitpid(pid, &run.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      ADD_FAILURE() << "the child did not end; it showed: " << run.output;
      break;
    }
    if (master < 0) {
      usleep(20000);
      continue;
    }
    detail::ReadOnce(master, run.output, 20);
    if (run.steps_taken == steps.size()) continue;
    const Step& step = steps[run.steps_taken];
    const std::size_t at = run.output.find(step.when, seen_up_to);
    if (at == std::string::npos) continue;
    if (step.once_stopped && !detail::IsStopped(tcgetpgrp(master))) continue;
    seen_up_to = at + step.when.size();
    run.raw_while_waiting = IsRaw(ModeOf(slave_name));
    run.raw_at_step.push_back(run.raw_while_waiting);
    if (step.hang_up) {
      close(master);
      master = -1;
    } else if (step.signal != 0) {
      kill(step.to_foreground ? -tcgetpgrp(master) : pid, step.signal);
      if (!step.to_foreground) detail::WaitUntilTaken(pid, step.signal);
    } else {
      EXPECT_EQ(write(master, step.keys.data(), step.keys.size()),
                static_cast<ssize_t>(step.keys.size()));
    }
    ++run.steps_taken;
  }
  if (master < 0) return run;  // hung up: no terminal left to look at
  while (detail::ReadOnce(master, run.output, 50)) {
  }  // what it wrote last
  run.after = ModeOf(slave_name);
  close(master);
  return run;
}

}  // namespace console::testing
