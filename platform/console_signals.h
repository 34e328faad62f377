// Signals of the console: SIGINT, SIGTERM and SIGHUP raise a break request,
// SIGWINCH a redraw; the handlers only record them and wake a waiting key
// read, and the real work happens outside the handler at the next safe point.
#pragma once

#include <signal.h>

namespace crt::signals {

// Exit status of a Ctrl-Break (Ctrl+\ in the terminal) and of SIGINT, as the
// PC's run-time library gives it; SIGTERM and SIGHUP end with 128 + signal.
constexpr int kBreakStatus = 255;

void Install();  // safe to call more than once

// The exit status a pending break request asks for, 0 when none is pending.
int PendingBreak();
void RequestBreak(int exit_status);
void ClearBreak();

// True once after each change of the terminal's size.
bool TakeResize();

enum class Wait { kReadable, kWoken, kTimeout };
// Waits until fd can be read, a signal arrives, or timeout_ms have passed
// (a negative timeout waits without end).
Wait WaitForInput(int fd, int timeout_ms);

// Called by a second terminating signal while a break is still pending, from
// inside the handler, so only async-signal-safe work may be done there.
using EmergencyRestore = void (*)();
void SetEmergencyRestore(EmergencyRestore restore);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that steps that
// must not be parted (erasing a file and giving its new text the name) run
// together even when a second signal would end the program at once; what
// came meanwhile is handled when it ends.
class HoldSignals {
 public:
  HoldSignals();
  ~HoldSignals();
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t before_;
};

}  // namespace crt::signals
