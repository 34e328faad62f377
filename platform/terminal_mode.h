// The terminal's line discipline: raw mode for the keyboard (no line editing,
// no echo, no signal keys, no flow control, no CR to LF), and its restore.
#pragma once

namespace crt::terminal_mode {

// Saves the terminal's settings and switches fd to raw mode; false when fd is
// not a terminal.
bool EnterRaw(int fd);
// Puts the saved settings back; nothing when raw mode is not on.
void Leave();
// The same from inside a signal handler (async-signal-safe).
void LeaveFromSignal();

}  // namespace crt::terminal_mode
