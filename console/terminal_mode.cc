#include "console/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "console/io.h"

namespace console::terminal_mode {

namespace {

termios saved;
termios raw;
volatile sig_atomic_t raw_fd = -1;
volatile sig_atomic_t suspended_fd = -1;

}  // namespace

bool EnterRaw(int fd) {
  if (raw_fd >= 0) return true;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
  raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // IEXTEN off too, or Ctrl+V and Ctrl+O would never reach the editor.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSADRAIN, &raw) != 0) return false;
  raw_fd = fd;
  return true;
}

void Leave() {
  SuspendFromSignal();
  suspended_fd = -1;
}

void SuspendFromSignal() {
  const int fd = raw_fd;
  if (fd < 0) return;
  tcsetattr(fd, TCSADRAIN, &saved);
  suspended_fd = fd;
  raw_fd = -1;
}

void ResumeFromSignal() {
  const int fd = suspended_fd;
  // From the background the change would stop the program again (SIGTTOU);
  // it is made at the SIGCONT that brings the program to the foreground.
  if (fd < 0 || !InForeground(fd)) return;
  // The shell may have changed the settings meanwhile; raw mode is made
  // from the ones saved at the start, as the end puts those back.
  if (tcsetattr(fd, TCSADRAIN, &raw) != 0) return;
  raw_fd = fd;
  suspended_fd = -1;
}

}  // namespace console::terminal_mode
