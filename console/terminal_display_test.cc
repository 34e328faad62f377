#include "console/terminal_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp437.h"

namespace console {
namespace {

// Just enough of a terminal to play the renderer's output back: cursor
// positioning, SGR, clearing and UTF-8 glyphs.
class MiniTerminal {
 public:
  struct Shown {
    char32_t cp = U' ';
    std::string sgr;
  };

  void Play(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        i = Escape(bytes, i);
      } else {
        i = Glyph(bytes, i);
      }
    }
  }

  const Shown& At(int x, int y) const { return cells_[(y - 1) * 80 + (x - 1)]; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  std::size_t Escape(std::string_view b, std::size_t i) {
    EXPECT_EQ(b.at(i + 1), '[');
    std::size_t end = i + 2;
    while (end < b.size() && !(b[end] >= 0x40 && b[end] <= 0x7E)) ++end;
    const std::string params(b.substr(i + 2, end - i - 2));
    const char final = b.at(end);
    if (final == 'H') {
      y_ = params.empty() ? 1 : std::stoi(params);
      x_ = params.empty() ? 1 : std::stoi(params.substr(params.find(';') + 1));
    } else if (final == 'm') {
      sgr_ = params;
    } else if (final == 'J' && params == "2") {
      cells_.assign(80 * 25, Shown{U' ', sgr_});
    } else if (params == "?25" && (final == 'h' || final == 'l')) {
      cursor_visible_ = final == 'h';
    } else {
      ADD_FAILURE() << "unexpected sequence " << params << final;
    }
    return end + 1;
  }

  std::size_t Glyph(std::string_view b, std::size_t i) {
    const auto lead = static_cast<unsigned char>(b[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (b[i + k] & 0x3F);
    EXPECT_GE(x_, 1);
    EXPECT_LE(x_, 80) << "glyph past the right edge";
    if (x_ >= 1 && x_ <= 80) cells_[(y_ - 1) * 80 + (x_ - 1)] = Shown{cp, sgr_};
    ++x_;
    return i + length;
  }

  std::vector<Shown> cells_ = std::vector<Shown>(80 * 25);
  std::string sgr_;
  int x_ = 1, y_ = 1;
  bool cursor_visible_ = true;
};

std::string SgrParams(std::uint8_t attr) {
  const std::string sgr = Renderer::Sgr(attr);
  return sgr.substr(2, sgr.size() - 3);
}

void ExpectShows(const MiniTerminal& terminal, const ScreenModel& screen) {
  for (int y = 1; y <= kRowCount; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell& cell = screen.At(x, y);
      ASSERT_EQ(terminal.At(x, y).cp, cp437::ToUnicode(cell.ch))
          << x << "," << y;
      ASSERT_EQ(terminal.At(x, y).sgr, SgrParams(cell.attr)) << x << "," << y;
    }
  }
  EXPECT_EQ(terminal.x(), screen.CursorColumn());
  EXPECT_EQ(terminal.y(), screen.CursorRow());
  EXPECT_TRUE(terminal.cursor_visible());
}

TEST(Renderer, SgrOfThePcColours) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x0F, "\x1b[0;97;40m"},
      {0x1E, "\x1b[0;93;44m"},   {0x0C, "\x1b[0;91;40m"},
      {0x0A, "\x1b[0;92;40m"},   {0x0B, "\x1b[0;96;40m"},
      {0x08, "\x1b[0;90;40m"},   {0x06, "\x1b[0;33;40m"},
      {0x35, "\x1b[0;35;46m"},   {0x70, "\x1b[0;30;47m"},
      {0xCF, "\x1b[0;97;41;5m"}, {0x21, "\x1b[0;34;42m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Renderer::Sgr(c.attr), c.sgr) << int(c.attr);
}

TEST(Renderer, FramesPlayedBackShowTheScreenAfterEveryChange) {
  ScreenModel screen;
  Renderer renderer;
  MiniTerminal terminal;
  terminal.Play(renderer.Frame(screen));
  ExpectShows(terminal, screen);
  screen.SetTextAttr(0x1E);
  screen.Write("Gr\x81\xE1\xC9\xCD\x01");
  screen.GotoXY(75, 25);
  screen.SetTextAttr(0xCF);
  screen.Write("Ende!");  // to the last cell: the screen scrolls
  terminal.Play(renderer.Frame(screen));
  ExpectShows(terminal, screen);
  screen.Window(10, 3, 30, 6);
  screen.SetTextAttr(0x4A);
  screen.ClrScr();
  screen.Write("im Fenster, lang genug zum Umbrechen und Rollen ...");
  terminal.Play(renderer.Frame(screen));
  ExpectShows(terminal, screen);
}

TEST(Renderer, RedrawsOnlyWhatChanged) {
  ScreenModel screen;
  screen.Write("Bearbeite : A.PAS");
  Renderer renderer;
  MiniTerminal terminal;
  terminal.Play(renderer.Frame(screen));
  EXPECT_EQ(renderer.Frame(screen), "");  // nothing new
  screen.GotoXY(5, 5);
  const std::string move = renderer.Frame(screen);
  EXPECT_EQ(move, "\x1b[5;5H\x1b[?25h");
  screen.Write("Z");
  const std::string one = renderer.Frame(screen);
  EXPECT_EQ(one.find("Bearbeite"), std::string::npos);
  EXPECT_LT(one.size(), 40u);
  terminal.Play(move + one);
  ExpectShows(terminal, screen);
}

TEST(Renderer, SmallTerminalGetsOneMessageUntilItIsBigEnough) {
  ScreenModel screen;
  screen.Write("Men\x81");
  Renderer renderer;
  renderer.SetSize(79, 40);
  const std::string message = renderer.Frame(screen);
  EXPECT_NE(message.find(Renderer::kTooSmall), std::string::npos);
  EXPECT_EQ(message.find("Men"), std::string::npos);
  EXPECT_EQ(renderer.Frame(screen), "");
  renderer.SetSize(80, 24);
  EXPECT_NE(renderer.Frame(screen).find(Renderer::kTooSmall),
            std::string::npos);
  renderer.SetSize(120, 50);  // bigger than needed: the top left corner
  MiniTerminal terminal;
  terminal.Play(renderer.Frame(screen));
  ExpectShows(terminal, screen);
}

TEST(Renderer, InvalidateDrawsEverythingAgain) {
  ScreenModel screen;
  screen.Write("abc");
  Renderer renderer;
  renderer.Frame(screen);
  renderer.Invalidate();
  MiniTerminal terminal;  // a terminal that lost its contents
  terminal.Play(renderer.Frame(screen));
  ExpectShows(terminal, screen);
}

}  // namespace
}  // namespace console
