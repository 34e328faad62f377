// The one way out of the program for every end that is not a signal's: the
// end of the menu, a break, the end of the input and the fatal report.
//
// Threads that run beside the program's own thread (a batch run's workers
// and its closing thread) use objects that exit() destroys: statics, the
// drive table, the key index.  Their owner registers how to stop them, and
// Exit stops them before anything is destroyed.
#pragma once

#include <functional>

namespace runtime {

// While it lives, Exit (and StopOtherThreads) first calls stop on the thread
// that made it; stop must end and join every thread it stands for, and may
// run more than once.  The newest one is stopped first.
// REQUIRES: made and destroyed on the program's own thread.
class StopBeforeExit {
 public:
  explicit StopBeforeExit(std::function<void()> stop);
  ~StopBeforeExit();
  StopBeforeExit(const StopBeforeExit&) = delete;
  StopBeforeExit& operator=(const StopBeforeExit&) = delete;

 private:
  StopBeforeExit* previous_;
  std::function<void()> stop_;

  friend void StopOtherThreads();
};

// Stops every thread registered; does nothing on another thread than the
// program's own (a thread cannot wait for itself).
void StopOtherThreads();

// Run on every way out once the other threads have stopped: the file layer
// removes there the work files it has not finished (a break between two
// pages of a PDF leaves one), and registers that when it tracks one.
void SetEndCleanup(void (*cleanup)());

// StopOtherThreads, then the clean-up; the ways out run both first.
void StopAndCleanUp();

// StopAndCleanUp, then std::exit(status).
[[noreturn]] void Exit(int status);

}  // namespace runtime
