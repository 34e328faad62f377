// Key reading: Inkey for single-key answers, and
// ReadEditorKey, the editor's reader, which folds the PC keyboard's two-code
// keys onto one control code each.
#pragma once

#include <cstdint>

namespace ui {

// The editor's key codes, named for the PC key that gives them (a two-code
// key through MapSecondCode).  Each can also be typed directly as a control
// character (Ctrl+letter, Enter, Backspace, Esc).
namespace key {
constexpr std::uint8_t kHome = 1;           // Ctrl+A: cursor to the first one
constexpr std::uint8_t kPageDown = 3;       // Ctrl+C: ends the edit
constexpr std::uint8_t kRight = 4;          // Ctrl+D: cursor one right
constexpr std::uint8_t kUp = 5;             // Ctrl+E: ends the edit
constexpr std::uint8_t kEnd = 6;            // Ctrl+F: cursor behind the text
constexpr std::uint8_t kDelete = 7;         // Ctrl+G: delete under the cursor
constexpr std::uint8_t kBackspace = 8;      // delete left of the cursor
constexpr std::uint8_t kCtrlHome = 10;      // Ctrl+J: no effect
constexpr std::uint8_t kEnter = 13;         // accept and end
constexpr std::uint8_t kF1 = 14;            // Ctrl+N: ends the edit
constexpr std::uint8_t kCtrlO = 15;         // text back to its start value
constexpr std::uint8_t kPageUp = 18;        // Ctrl+R: ends the edit
constexpr std::uint8_t kLeft = 19;          // Ctrl+S: cursor one left
constexpr std::uint8_t kCtrlEnd = 20;       // Ctrl+T: delete from the cursor
constexpr std::uint8_t kCtrlLeft = 21;      // Ctrl+U: ends the edit
constexpr std::uint8_t kInsert = 22;        // Ctrl+V: insert / overwrite
constexpr std::uint8_t kAltEquals = 23;     // Ctrl+W: ends the edit
constexpr std::uint8_t kDown = 24;          // Ctrl+X: ends the edit
constexpr std::uint8_t kCtrlRight = 25;     // Ctrl+Y: clear the whole text
constexpr std::uint8_t kCtrlPageDown = 26;  // Ctrl+Z: ends the edit
constexpr std::uint8_t kEsc = 27;           // drop the changes and end
}  // namespace key

// Second codes of the PC's two-code keys that the programs name.
namespace second_code {
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF2 = 60;
constexpr std::uint8_t kF7 = 65;
constexpr std::uint8_t kF9 = 67;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPgDn = 118;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kAltEquals = 131;  // Alt with the = key of the top row
constexpr std::uint8_t kCtrlPgUp = 132;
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

}  // namespace ui
