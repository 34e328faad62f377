#include "runtime/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace runtime::signals {

namespace {

std::atomic<int> pending_break{0};
std::atomic<bool> resized{false};
std::atomic<TerminalHandler> give_back_handler{nullptr};
std::atomic<TerminalHandler> take_again_handler{nullptr};
std::atomic<TerminalHandler> abrupt_end_cleanup{nullptr};
// The thread that installed the handlers: the program's own, which creates
// the work files and owns the terminal.  0 before Install.
std::atomic<pid_t> program_thread{0};
// The self-pipe: a handler writes one byte so that a poll on the keyboard
// wakes up even when the signal arrived just before it started.
int wake_read = -1;
int wake_write = -1;

// Signals whose default action ends the program and that ask for its end.
// SIGQUIT and SIGXCPU would also dump core, but they are requests from the
// user or the system, not faults of the program.
constexpr int kTerminating[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals of a fault of the program itself (or sent as if it were one).
constexpr int kCrash[] = {SIGSEGV, SIGBUS,  SIGILL, SIGFPE,
                          SIGABRT, SIGTRAP, SIGSYS};

template <typename Visit>
void ForEachTerminating(Visit visit) {
  for (const int sig : kTerminating) visit(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(sig);
}

void GiveBack() {
  if (TerminalHandler handler = give_back_handler.load()) handler();
}

void CleanUpForAbruptEnd() {
  if (TerminalHandler cleanup = abrupt_end_cleanup.load()) cleanup();
}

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
  // The kernel sends SIGPIPE and SIGXFSZ along with each write that fails:
  // they only ask for the end, the write's error does the rest.
  const bool with_a_failed_write = sig == SIGPIPE || sig == SIGXFSZ;
  if (!pending_break.compare_exchange_strong(expected, status) &&
      !with_a_failed_write) {
    // A second request while the first still waits for a safe point: the
    // program does not get there, so leave at once.
    CleanUpForAbruptEnd();
    GiveBack();
    _exit(expected);
  }
  Wake();
}

pid_t ThisThread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Hands a crash signal that reached another thread to the program's own,
// true when it went there.  Were the clean-up done here, the program's own
// thread could go on meanwhile and create the next work file before the
// process dies.
bool ForwardToProgramThread(int sig) {
  const pid_t own = program_thread.load();
  return own != 0 && ThisThread() != own &&
         ::syscall(SYS_tgkill, ::getpid(), own, sig) == 0;
}

void OnCrash(int sig) {
  if (ForwardToProgramThread(sig)) {
    // That thread cleans up and dies of the signal, which ends every thread:
    // this one neither goes on nor faults again meanwhile.  Where that
    // thread holds the signal back (the rename of a work file), it comes
    // when the step is whole.
    for (;;) ::pause();
  }
  CleanUpForAbruptEnd();
  GiveBack();
  // Die of the same signal, as if it had not been handled: it is blocked
  // while this handler runs and comes through when it returns (a fault comes
  // again at the instruction that caused it).
  signal(sig, SIG_DFL);
  raise(sig);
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

void OnStop(int sig) {
  const int saved = errno;
  GiveBack();
  // Stop as the default action does, so that the shell sees the job stopped
  // by SIGTSTP; the program goes on here once it is continued.
  signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(sig);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  Handle(sig, OnStop);
  // SIGCONT took the terminal already; this is for a stop that the kernel
  // dropped (a process group that no shell looks after is never stopped).
  if (TerminalHandler handler = take_again_handler.load()) handler();
  errno = saved;
}

void OnContinue(int) {
  if (TerminalHandler handler = take_again_handler.load()) handler();
  resized = true;
  Wake();
}

void OnResize(int) {
  resized = true;
  Wake();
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
  program_thread = ThisThread();
  // SIGPIPE and SIGXFSZ are handled too, not ignored as before: a write to a
  // pipe that no one reads any more, or past the file size limit, still
  // fails with its error (EPIPE is ignored on the screen, EFBIG ends a
  // rewrite with the report of a failed write), and the request then ends
  // the program at the next safe point.
  ForEachTerminating([](int sig) { Handle(sig, OnTerminate); });
  for (const int sig : kCrash) Handle(sig, OnCrash);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  Handle(SIGWINCH, OnResize);
}

int PendingBreak() { return pending_break.load(); }

void RequestBreak(int exit_status) {
  int expected = 0;
  pending_break.compare_exchange_strong(expected, exit_status);
}

bool TakeResize() { return resized.exchange(false); }

void SetTerminalHandlers(TerminalHandler give_back,
                         TerminalHandler take_again) {
  give_back_handler = give_back;
  take_again_handler = take_again;
}

void SetAbruptEndCleanup(TerminalHandler cleanup) {
  abrupt_end_cleanup = cleanup;
}

BlockForNewThreads::BlockForNewThreads() {
  sigset_t all;
  sigfillset(&all);
  for (const int s :
       {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&all, s);
  }
  pthread_sigmask(SIG_BLOCK, &all, &before_);
}

BlockForNewThreads::~BlockForNewThreads() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

namespace {

// How many holds this thread is inside: an inner one changes nothing.
thread_local int holds = 0;

}  // namespace

HoldSignals::HoldSignals() {
  if (holds++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  ForEachTerminating([&held](int sig) { sigaddset(&held, sig); });
  for (const int sig : kCrash) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

HoldSignals::~HoldSignals() {
  if (--holds > 0) return;
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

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

}  // namespace runtime::signals
