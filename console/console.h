// The text console: an 80 x 25 screen of code page 437 cells with PC text
// attributes, output windows, and the keyboard with the PC's two-code keys.
//
// The screen is the program's video memory; a renderer shows it in the
// terminal.  Without a terminal on standard input, keys are read as bytes from
// standard input (a NUL byte followed by a second code is a two-code key), and
// the end of that input ends the program cleanly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console {

constexpr int kColumns = 80;
constexpr int kRowCount = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
};

// Sets the console up (raw keyboard, renderer, signal handling).  Safe to call
// more than once.
void Init();
// Restores the terminal.  Safe to call more than once, from any way out.
void Restore();

void ClrScr();  // clears the window in the current background, cursor to 1,1
void ClrEol();  // clears from the cursor to the end of the window's row
void GotoXY(int x, int y);  // 1-based within the window; outside: no move
int WhereX();
int WhereY();
void Window(int x1, int y1, int x2, int y2);  // cursor to its top left

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);
void TextColor(std::uint8_t colour);       // 0..15, +128 for blink
void TextBackground(std::uint8_t colour);  // 0..7

// Writes code page 437 bytes at the cursor: wraps at the window's right edge,
// scrolls the window at its bottom; CR, LF, BS and BEL act as on the PC.
void Write(std::string_view text);
void WriteLn();
// Makes what was written visible now (the renderer also does this before it
// waits for a key).
void Flush();

// Reads one key without echo: a byte, or 0 followed by the second code of a
// two-code key on the next call.
int ReadKey();

void SetCheckBreak(bool on);
bool CheckBreak();

// Ctrl-Break (and SIGINT, SIGTERM, SIGHUP) only raise a request; it is
// honoured at the next key read or where the program calls HonourBreak, so
// that no file is left half replaced.
bool BreakPending();
void HonourBreak();
// Raises a break request as Ctrl-Break does; the program ends with
// exit_status at the next safe point.
void RequestBreak(int exit_status = 255);

// The screen as the program drew it, for tests: 1-based column and row.
Cell ScreenCell(int x, int y);
std::string ScreenRow(int y);  // the 80 characters of a row, as CP437 bytes

// Tests feed keys from a string instead of the keyboard.  When the string is
// used up, on_end runs; it must not return (throw or exit).
void UseScriptedKeys(std::string keys, std::function<void()> on_end);
// Back to the keyboard of this process after UseScriptedKeys.
void UseKeyboard();
// Tests: the screen, window, cursor and text attribute as DOS leaves them.
void ResetScreen();

}  // namespace console
