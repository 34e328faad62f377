// Shows the screen model in a terminal: code page 437 as Unicode, the 16 PC
// colours and blink as SGR codes, only changed cells redrawn, the 80 x 25
// cells in the top left corner of a larger terminal.  A smaller terminal
// gets a message instead, until it is big enough.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/display.h"

namespace console {

// The escape sequences that bring the terminal from what was drawn last to
// the screen model; no I/O here.
class Renderer {
 public:
  static constexpr const char* kTooSmall =
      "Bitte das Terminal auf mindestens 80 x 25 Zeichen vergr\u00F6\u00DFern.";

  // The next Frame draws everything again.
  void Invalidate() { valid_ = false; }
  void SetSize(int columns, int rows);
  std::string Frame(const ScreenModel& screen);

  static std::string Sgr(std::uint8_t attr);

  bool TooSmall() const { return columns_ < kColumns || rows_ < kRowCount; }

 private:
  void MoveTo(std::string& out, int x, int y);

  std::array<Cell, static_cast<std::size_t>(kColumns) * kRowCount> drawn_{};
  bool valid_ = false;
  bool message_shown_ = false;
  int columns_ = kColumns;
  int rows_ = kRowCount;
  int attr_ = -1;            // the SGR in force in the terminal; -1 unknown
  int at_x_ = 0, at_y_ = 0;  // the terminal's cursor; 0 unknown
  int cursor_x_ = 0, cursor_y_ = 0;  // where the visible cursor was left
};

class TerminalDisplay : public Display {
 public:
  // At most this often while the program writes; a batch run over thousands
  // of files still shows its lines, but rendering does not dominate it.
  static constexpr int kWriteIntervalMs = 30;

  explicit TerminalDisplay(int fd);  // switches to the alternate screen
  void Show(const ScreenModel& screen, Moment moment) override;
  void Close(const ScreenModel& screen) override;
  bool ScreenSeen() const override { return !renderer_.TooSmall(); }

  // Leaves the alternate screen from inside a signal handler, before the
  // program stops or ends at once; nothing is drawn until ResumeFromSignal.
  static void SuspendFromSignal();
  // Back to the alternate screen after SuspendFromSignal, once the program
  // is in the terminal's foreground again; the next Show draws everything
  // (the signal's caller asks for that).
  static void ResumeFromSignal();

 private:
  void QuerySize();

  int fd_;
  Renderer renderer_;
  std::int64_t last_frame_ms_ = 0;
  bool closed_ = false;
};

}  // namespace console
