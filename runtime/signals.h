// Signals of the console.  Every signal that ends a program by default and
// that a user or the system sends to ask for the end (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGXFSZ, ...) raises a break request,
// SIGWINCH a redraw; these handlers only record them and wake a waiting key
// read, and the real work happens outside the handler at the next safe
// point.  A crash signal (SIGSEGV, SIGABRT, ...) gives the terminal back and
// ends the program by that signal, on the thread that called Install
// whichever thread it reached.  SIGTSTP gives the terminal back before
// the program stops, and SIGCONT takes it again and has the screen redrawn.
#pragma once

#include <signal.h>

namespace runtime::signals {

// Exit status of a Ctrl-Break (Ctrl+\ in the terminal) and of SIGINT, as the
// PC's run-time library gives it; the other signals end with 128 + signal.
constexpr int kBreakStatus = 255;

// On the program's own thread, the one that creates the work files.
void Install();  // safe to call more than once

// The exit status a pending break request asks for, 0 when none is pending.
int PendingBreak();
void RequestBreak(int exit_status);

// True once after each change of the terminal's size, and after the program
// took the terminal again on SIGCONT: the whole screen is to be drawn anew.
bool TakeResize();

enum class Wait { kReadable, kWoken, kTimeout };
// Waits until fd can be read, a signal arrives, or timeout_ms have passed
// (a negative timeout waits without end).
Wait WaitForInput(int fd, int timeout_ms);

// What gives the terminal back and takes it again, called from inside signal
// handlers, so only async-signal-safe work may be done there.  give_back
// runs before the program ends at once (a second request while the first
// still waits, a crash) and before it stops (SIGTSTP); take_again after it
// was continued (SIGCONT).
using TerminalHandler = void (*)();
void SetTerminalHandlers(TerminalHandler give_back, TerminalHandler take_again);

// What removes the files the program must not leave behind when it ends at
// once, in a signal handler (a second request while the first still waits,
// a crash): only async-signal-safe work may be done there.
void SetAbruptEndCleanup(TerminalHandler cleanup);

// While it lives, threads started get every signal blocked but those the
// kernel sends to the thread that caused them (the crash signals): the
// others reach the program's own thread, which holds them off where it
// must and honours them between files.
class BlockForNewThreads {
 public:
  BlockForNewThreads();
  ~BlockForNewThreads();
  BlockForNewThreads(const BlockForNewThreads&) = delete;
  BlockForNewThreads& operator=(const BlockForNewThreads&) = delete;

 private:
  sigset_t before_;
};

// Holds every signal of the break requests and the crash signals back while
// it lives, so that steps that must not be parted (the checks of a source
// and the rename of its work file over it) run together even when a signal
// would end the program at once; what came meanwhile is handled when it
// ends.  A crash of the program itself still ends it at once.  A hold
// inside another one on the same thread changes nothing.
class HoldSignals {
 public:
  HoldSignals();
  ~HoldSignals();
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t before_;
};

}  // namespace runtime::signals
