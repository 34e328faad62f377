#include "console/terminal_display.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "console/io.h"
#include "runtime/signals.h"
#include "text/cp437.h"

namespace console {

namespace {

constexpr const char* kEnterAlternate = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
// Default colours, visible cursor, normal screen.
constexpr const char* kLeaveAlternate = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

volatile sig_atomic_t alternate_fd = -1;
volatile sig_atomic_t suspended_fd = -1;

void WriteFromSignal(int fd, const char* text) {
  [[maybe_unused]] const ssize_t ignored = write(fd, text, std::strlen(text));
}

// The PC's colour numbers in the order of the SGR colours.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void Renderer::SetSize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  valid_ = false;
  message_shown_ = false;
}

std::string Renderer::Sgr(std::uint8_t attr) {
  const int foreground = attr & 15;
  const int background = (attr >> 4) & 7;
  std::string sgr = "\x1b[0;";
  sgr += std::to_string(foreground < 8 ? 30 + kAnsiOf[foreground]
                                       : 90 + kAnsiOf[foreground - 8]);
  sgr += ';';
  sgr += std::to_string(40 + kAnsiOf[background]);
  if (attr & 0x80) sgr += ";5";
  sgr += 'm';
  return sgr;
}

void Renderer::MoveTo(std::string& out, int x, int y) {
  if (x == at_x_ && y == at_y_) return;
  out += "\x1b[" + std::to_string(y) + ';' + std::to_string(x) + 'H';
  at_x_ = x;
  at_y_ = y;
}

std::string Renderer::Frame(const ScreenModel& screen) {
  std::string out;
  if (TooSmall()) {
    if (!message_shown_) {
      out = "\x1b[0m\x1b[H\x1b[2J";
      out += kTooSmall;
      message_shown_ = true;
      valid_ = false;
    }
    return out;
  }
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = -1;
    at_x_ = at_y_ = 0;
  }
  for (int y = 1; y <= kRowCount; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell& cell = screen.At(x, y);
      Cell& drawn = drawn_[(y - 1) * kColumns + (x - 1)];
      if (valid_ && drawn.ch == cell.ch && drawn.attr == cell.attr) continue;
      if (out.empty()) out += kHideCursor;
      MoveTo(out, x, y);
      if (attr_ != cell.attr) {
        out += Sgr(cell.attr);
        attr_ = cell.attr;
      }
      cp437::AppendUtf8(out, cp437::ToUnicode(cell.ch));
      drawn = cell;
      // After the last column the terminal waits to wrap: position unknown.
      at_x_ = x < kColumns ? x + 1 : 0;
    }
  }
  valid_ = true;
  const int cx = screen.CursorColumn();
  const int cy = screen.CursorRow();
  if (!out.empty() || cx != cursor_x_ || cy != cursor_y_) {
    MoveTo(out, cx, cy);
    out += kShowCursor;
    cursor_x_ = cx;
    cursor_y_ = cy;
  }
  return out;
}

TerminalDisplay::TerminalDisplay(int fd) : fd_(fd) {
  WriteAll(fd_, kEnterAlternate);
  alternate_fd = fd_;
  QuerySize();
}

void TerminalDisplay::QuerySize() {
  winsize size = {};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    renderer_.SetSize(size.ws_col, size.ws_row);
  }
}

void TerminalDisplay::Show(const ScreenModel& screen, Moment moment) {
  if (closed_ || suspended_fd >= 0) return;
  if (runtime::signals::TakeResize()) {
    QuerySize();
    renderer_.Invalidate();  // the terminal may have lost or moved anything
  }
  const std::int64_t now = NowMs();
  if (moment == Moment::kWritten && now - last_frame_ms_ < kWriteIntervalMs) {
    return;
  }
  last_frame_ms_ = now;
  WriteAll(fd_, renderer_.Frame(screen));
}

void TerminalDisplay::Close(const ScreenModel& screen) {
  if (closed_) return;
  if (suspended_fd < 0) {
    Show(screen, Moment::kFlush);
    WriteAll(fd_, kLeaveAlternate);
  }
  alternate_fd = -1;
  suspended_fd = -1;
  closed_ = true;
}

void TerminalDisplay::SuspendFromSignal() {
  const int fd = alternate_fd;
  if (fd < 0) return;
  WriteFromSignal(fd, kLeaveAlternate);
  suspended_fd = fd;
  alternate_fd = -1;
}

void TerminalDisplay::ResumeFromSignal() {
  const int fd = suspended_fd;
  if (fd < 0 || !InForeground(fd)) return;
  WriteFromSignal(fd, kEnterAlternate);
  alternate_fd = fd;
  suspended_fd = -1;
}

}  // namespace console
