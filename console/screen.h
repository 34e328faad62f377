// The screen model behind console::: 80 x 25 cells of video memory, the output
// window, the cursor and the current text attribute, with the PC's rules for
// writing, wrapping and scrolling.  No terminal is involved here; the renderer
// and the snapshot writer only read the cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace console {

class ScreenModel {
 public:
  ScreenModel() { Reset(); }

  // The state DOS leaves: blank cells in 0x07, whole-screen window, cursor
  // at its top left, text attribute 0x07.
  void Reset();

  void ClrScr();
  void ClrEol();
  void GotoXY(int x, int y);
  int WhereX() const { return cursor_x_ - win_x1_ + 1; }
  int WhereY() const { return cursor_y_ - win_y1_ + 1; }
  void Window(int x1, int y1, int x2, int y2);

  std::uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(std::uint8_t attr) { attr_ = attr; }
  void TextColor(std::uint8_t colour);
  void TextBackground(std::uint8_t colour);

  void Write(std::string_view text);

  // Absolute, 1-based screen positions.
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  int CursorColumn() const { return cursor_x_; }
  int CursorRow() const { return cursor_y_; }

  // Grows with every change of a cell, so readers can tell whether there is
  // anything new to show.
  std::uint64_t Version() const { return version_; }

 private:
  static int Index(int x, int y) { return (y - 1) * kColumns + (x - 1); }
  void Put(int x, int y, std::uint8_t ch);
  void Fill(int x1, int x2, int y);
  void LineFeed();
  void ScrollUp();
  void Glyph(std::uint8_t ch);

  std::array<Cell, static_cast<std::size_t>(kColumns) * kRowCount> cells_{};
  int win_x1_ = 1, win_y1_ = 1, win_x2_ = kColumns, win_y2_ = kRowCount;
  int cursor_x_ = 1, cursor_y_ = 1;  // absolute
  std::uint8_t attr_ = 0x07;
  std::uint64_t version_ = 0;
};

}  // namespace console
