#include "console/screen.h"

namespace console {

namespace {
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kBell = 7;
}  // namespace

void ScreenModel::Reset() {
  cells_.fill(Cell{kBlank, 0x07});
  win_x1_ = 1;
  win_y1_ = 1;
  win_x2_ = kColumns;
  win_y2_ = kRowCount;
  cursor_x_ = 1;
  cursor_y_ = 1;
  attr_ = 0x07;
  ++version_;
}

void ScreenModel::Put(int x, int y, std::uint8_t ch) {
  Cell& cell = cells_[Index(x, y)];
  if (cell.ch == ch && cell.attr == attr_) return;
  cell.ch = ch;
  cell.attr = attr_;
  ++version_;
}

void ScreenModel::Fill(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) Put(x, y, kBlank);
}

void ScreenModel::ClrScr() {
  for (int y = win_y1_; y <= win_y2_; ++y) Fill(win_x1_, win_x2_, y);
  cursor_x_ = win_x1_;
  cursor_y_ = win_y1_;
}

void ScreenModel::ClrEol() { Fill(cursor_x_, win_x2_, cursor_y_); }

void ScreenModel::GotoXY(int x, int y) {
  const int abs_x = win_x1_ + x - 1;
  const int abs_y = win_y1_ + y - 1;
  if (x < 1 || y < 1 || abs_x > win_x2_ || abs_y > win_y2_) return;
  cursor_x_ = abs_x;
  cursor_y_ = abs_y;
}

void ScreenModel::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRowCount || x1 > x2 ||
      y1 > y2) {
    return;
  }
  win_x1_ = x1;
  win_y1_ = y1;
  win_x2_ = x2;
  win_y2_ = y2;
  cursor_x_ = x1;
  cursor_y_ = y1;
}

void ScreenModel::TextColor(std::uint8_t colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (colour & 0x0F) |
                                    (colour & 0x80));
}

void ScreenModel::TextBackground(std::uint8_t colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void ScreenModel::ScrollUp() {
  for (int y = win_y1_; y < win_y2_; ++y) {
    for (int x = win_x1_; x <= win_x2_; ++x) {
      cells_[Index(x, y)] = cells_[Index(x, y + 1)];
    }
  }
  for (int x = win_x1_; x <= win_x2_; ++x) {
    cells_[Index(x, win_y2_)] = Cell{kBlank, attr_};
  }
  ++version_;
}

void ScreenModel::LineFeed() {
  if (cursor_y_ < win_y2_) {
    ++cursor_y_;
  } else {
    ScrollUp();
  }
}

// Like direct video output, the cursor moves on at once after the last
// column, so a character in the window's bottom right corner scrolls it.
void ScreenModel::Glyph(std::uint8_t ch) {
  Put(cursor_x_, cursor_y_, ch);
  if (++cursor_x_ > win_x2_) {
    cursor_x_ = win_x1_;
    LineFeed();
  }
}

void ScreenModel::Write(std::string_view text) {
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case kCarriageReturn:
        cursor_x_ = win_x1_;
        break;
      case kLineFeed:
        LineFeed();
        break;
      case kBackspace:
        if (cursor_x_ > win_x1_) --cursor_x_;
        break;
      case kBell:
        break;
      default:
        Glyph(ch);
    }
  }
}

}  // namespace console
