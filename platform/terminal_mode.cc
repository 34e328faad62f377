#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace crt::terminal_mode {

namespace {

termios saved;
volatile sig_atomic_t raw_fd = -1;

}  // namespace

bool EnterRaw(int fd) {
  if (raw_fd >= 0) return true;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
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

void Leave() { LeaveFromSignal(); }

void LeaveFromSignal() {
  const int fd = raw_fd;
  if (fd < 0) return;
  tcsetattr(fd, TCSADRAIN, &saved);
  raw_fd = -1;
}

}  // namespace crt::terminal_mode
