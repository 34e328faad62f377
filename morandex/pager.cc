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

void HoldOffSignals() {
  for (const int sig : kHeldOff) ::signal(sig, SIG_IGN);
}

}  // namespace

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
