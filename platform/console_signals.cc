#include "platform/console_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace crt::signals {

namespace {

std::atomic<int> pending_break{0};
std::atomic<bool> resized{false};
std::atomic<EmergencyRestore> emergency_restore{nullptr};
// The self-pipe: a handler writes one byte so that a poll on the keyboard
// wakes up even when the signal arrived just before it started.
int wake_read = -1;
int wake_write = -1;

void Wake() {
  if (wake_write < 0) return;
  const char byte = 1;
  const int saved = errno;
  [[maybe_unused]] const ssize_t ignored = write(wake_write, &byte, 1);
  errno = saved;
}

void OnTerminate(int sig) {
  const int status = sig == SIGINT ? kBreakStatus : 128 + sig;
  int expected = 0;
  if (!pending_break.compare_exchange_strong(expected, status)) {
    // A second request while the first still waits for a safe point: the
    // program does not get there, so leave at once.
    if (EmergencyRestore restore = emergency_restore.load()) restore();
    _exit(expected);
  }
  Wake();
}

void OnResize(int) {
  resized = true;
  Wake();
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Restarting keeps file reads and writes of a running rewrite from failing
  // with EINTR; key reads wait in poll, which the self-pipe wakes.
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

bool MakeWakePipe() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  for (const int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  wake_read = fds[0];
  wake_write = fds[1];
  return true;
}

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_read, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void Install() {
  if (wake_read >= 0 || !MakeWakePipe()) return;
  Handle(SIGINT, OnTerminate);
  Handle(SIGTERM, OnTerminate);
  Handle(SIGHUP, OnTerminate);
  Handle(SIGWINCH, OnResize);
  // A hung-up terminal must not kill a rewrite half-way; failed writes to it
  // are ignored instead.
  signal(SIGPIPE, SIG_IGN);
  // A file size limit reached must end in the report of a failed write, with
  // the terminal restored, not in a signal's silent end.
  signal(SIGXFSZ, SIG_IGN);
}

int PendingBreak() { return pending_break.load(); }

void RequestBreak(int exit_status) {
  int expected = 0;
  pending_break.compare_exchange_strong(expected, exit_status);
}

void ClearBreak() { pending_break = 0; }

bool TakeResize() { return resized.exchange(false); }

void SetEmergencyRestore(EmergencyRestore restore) {
  emergency_restore = restore;
}

HoldSignals::HoldSignals() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGHUP);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

HoldSignals::~HoldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

Wait WaitForInput(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read, POLLIN, 0}};
  const nfds_t count = wake_read >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeout_ms);
  // EINTR: a signal came in.  Any other failure is left to the read, which
  // then reports the end of the input instead of spinning here.
  if (ready < 0) return errno == EINTR ? Wait::kWoken : Wait::kReadable;
  if (ready == 0) return Wait::kTimeout;
  if (count == 2 && (fds[1].revents & POLLIN)) {
    DrainWakePipe();
    return Wait::kWoken;
  }
  return Wait::kReadable;
}

}  // namespace crt::signals
