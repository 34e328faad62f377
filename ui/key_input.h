// Key reading: Inkey for single-key answers, and
// ReadEditorKey, the editor's reader, which folds the PC keyboard's two-code
// keys onto one control code each.
#pragma once

#include <cstdint>

// The editor's key codes.  Each can also be typed directly as a control
// character (Ctrl+letter, Enter, Backspace, Esc).
namespace key {
constexpr std::uint8_t Start = 1;     // Ctrl+A: cursor to the first character
constexpr std::uint8_t Posend = 3;    // Ctrl+C: ends the edit
constexpr std::uint8_t Right = 4;     // Ctrl+D: cursor one to the right
constexpr std::uint8_t Up = 5;        // Ctrl+E: ends the edit
constexpr std::uint8_t End = 6;       // Ctrl+F: cursor after the last character
constexpr std::uint8_t Clr = 7;       // Ctrl+G: delete under the cursor
constexpr std::uint8_t Del = 8;       // Backspace: delete left of the cursor
constexpr std::uint8_t Clrbeg = 10;   // Ctrl+J: no effect
constexpr std::uint8_t Cr = 13;       // Enter: accept and end
constexpr std::uint8_t Help = 14;     // Ctrl+N: ends the edit
constexpr std::uint8_t Restore = 15;  // Ctrl+O: text back to its start value
constexpr std::uint8_t Pos1 = 18;     // Ctrl+R: ends the edit
constexpr std::uint8_t Left = 19;     // Ctrl+S: cursor one to the left
constexpr std::uint8_t Clrend = 20;   // Ctrl+T: delete from the cursor on
constexpr std::uint8_t Clrline = 21;  // Ctrl+U: ends the edit
constexpr std::uint8_t Ins = 22;      // Ctrl+V: insert / overwrite
constexpr std::uint8_t Pageup = 23;   // Ctrl+W: ends the edit
constexpr std::uint8_t Down = 24;     // Ctrl+X: ends the edit
constexpr std::uint8_t Clear = 25;    // Ctrl+Y: clear the whole text
constexpr std::uint8_t Pagedn = 26;   // Ctrl+Z: ends the edit
constexpr std::uint8_t Esc = 27;      // Esc: drop the changes and end
}  // namespace key

// Second codes of the PC's two-code keys that the programs name.
namespace second_code {
constexpr std::uint8_t F1 = 59;
constexpr std::uint8_t F2 = 60;
constexpr std::uint8_t F7 = 65;
constexpr std::uint8_t F9 = 67;
constexpr std::uint8_t F10 = 68;
constexpr std::uint8_t Home = 71;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t PgUp = 73;
constexpr std::uint8_t Left = 75;
constexpr std::uint8_t Right = 77;
constexpr std::uint8_t End = 79;
constexpr std::uint8_t Down = 80;
constexpr std::uint8_t PgDn = 81;
constexpr std::uint8_t Insert = 82;
constexpr std::uint8_t Delete = 83;
constexpr std::uint8_t CtrlLeft = 115;
constexpr std::uint8_t CtrlRight = 116;
constexpr std::uint8_t CtrlEnd = 117;
constexpr std::uint8_t CtrlPgDn = 118;
constexpr std::uint8_t CtrlHome = 119;
constexpr std::uint8_t AltEquals = 131;  // Alt with the = key of the top row
constexpr std::uint8_t CtrlPgUp = 132;
}  // namespace second_code

// One key without echo, a..z upper-cased.  A two-code key comes back in two
// calls: 0, then its second code (upper-cased too if it lies in a..z).
char Inkey();

// The editor's code for a second code; every key it does not name moves the
// cursor right.
std::uint8_t MapSecondCode(std::uint8_t second_code);

// One key without echo for the editor: a one-code key unchanged, a two-code
// key mapped through MapSecondCode.
std::uint8_t ReadEditorKey();
