// The terminal's line discipline: raw mode for the keyboard (no line editing,
// no echo, no signal keys, no flow control, no CR to LF), and its restore.
#pragma once

namespace console::terminal_mode {

// Saves the terminal's settings and switches fd to raw mode; false when fd is
// not a terminal.
bool EnterRaw(int fd);
// Puts the saved settings back; nothing when raw mode is not on.
void Leave();

// The same from inside a signal handler (async-signal-safe), remembering that
// raw mode was on: before the program stops or ends at once.
void SuspendFromSignal();
// Raw mode again after a SuspendFromSignal, once the program is in the
// terminal's foreground again (async-signal-safe); nothing otherwise.
void ResumeFromSignal();

}  // namespace console::terminal_mode
