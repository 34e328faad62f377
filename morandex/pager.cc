#include "morandex/pager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace morandex {

namespace {

constexpr int kHeldOff[] = {SIGINT, SIGQUIT, SIGPIPE};

// What sh answers for a command it cannot find or cannot run, and what it
// adds to a signal that ended the command it waited for.
constexpr int kCommandNotFound = 127;
constexpr int kCommandNotRun = 126;
constexpr int kSignalled = 128;

// The signals that ask a program to end, as the user leaving a pager sends
// them; any other one that ends it (SIGSEGV, SIGKILL, ...) is a failure.
bool AsksToEnd(int sig) {
  return sig == SIGINT || sig == SIGQUIT || sig == SIGPIPE || sig == SIGTERM ||
         sig == SIGHUP;
}

void HoldOffSignals() {
  for (const int sig : kHeldOff) ::signal(sig, SIG_IGN);
}

}  // namespace

PagerEnd PagerEndOf(int wait_status) {
  if (WIFSIGNALED(wait_status)) {
    return AsksToEnd(WTERMSIG(wait_status)) ? PagerEnd::kDone
                                            : PagerEnd::kFailed;
  }
  const int code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 0;
  if (code == 0) return PagerEnd::kDone;
  if (code == kCommandNotFound) return PagerEnd::kNotFound;
  if (code == kCommandNotRun) return PagerEnd::kNotRun;
  // The shell that waited for the pager tells its signal so.
  if (code > kSignalled && AsksToEnd(code - kSignalled)) return PagerEnd::kDone;
  return PagerEnd::kFailed;
}

std::optional<std::string> PagerCommand() {
  const char* pager = std::getenv("PAGER");
  if (pager == nullptr) return kDefaultPager;
  if (*pager == '\0') return std::nullopt;
  return pager;
}

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

Pager::Pager(const std::string& command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    start_error_ = errno;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  start_error_ = posix_spawn(&pid_, "/bin/sh", &actions, nullptr,
                             const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (start_error_ != 0) {
    pid_ = -1;
    ::close(ends[1]);
    return;
  }
  pipe_ = ends[1];
  // Only now: the pager starts with the signal actions this program had.
  HoldOffSignals();
}

Pager::~Pager() {
  if (pid_ >= 0) Wait();
}

bool Pager::Write(std::string_view text) {
  if (pipe_ < 0) return false;
  if (WriteAll(pipe_, text) == 0) return true;
  // EPIPE: the pager quit; any other failure leaves it no more to read.
  ::close(pipe_);
  pipe_ = -1;
  return false;
}

int Pager::Wait() {
  if (pipe_ >= 0) {
    ::close(pipe_);
    pipe_ = -1;
  }
  int status = 0;
  while (pid_ >= 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return status;
}

}  // namespace morandex
