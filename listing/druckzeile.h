// One source line as the listing shows it: the text of the rewritten file,
// unchanged, with dictionary words of the program text between two ^D bytes
// (WordStar's double strike) and every character of 0x80 or above written as
// the extended-character sequence ESC, character, 0x1C.
//
// The line is masked by the line engine's scan (strings and comments carry
// bit 7; a character of 0x80 or above and a NUL byte carry a Nullz marker in
// front, inside and outside strings alike), but without the umlaut
// conversion: the listing shows the file as it stands.  The names
// Parse, Ersetzen and Zeile_Uebersetzen are the listing's own; they live in
// namespace druck so that they stay apart from the line engine's stages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/woerterbuch.h"
#include "engine/comment_scan.h"

// The state of one listing, carried from line to line.
struct Druckzustand {
  explicit Druckzustand(const Woerterbuch& w) : Wb(w) {}

  OpenText open_text = OpenText::kNone;  // string or comment open, across lines
  std::uint64_t Zanz = 0;  // number of the current source line, from 1
  std::string Zeile;       // the line being converted, of any length
  std::string Zeile2;      // upper-case copy of Zeile

  const Woerterbuch& Wb;
};

namespace druck {

constexpr char Doppeldruck = '\x04';        // ^D: double strike on and off
constexpr char Sonderzeichen_Auf = '\x1B';  // in front of an extended character
constexpr char Sonderzeichen_Zu = '\x1C';   // behind it

// Masks strings and comments of z.Zeile and marks every character of 0x80 or
// above and every NUL byte; what stays open carries over in z.open_text.
void Parse(Druckzustand& z);
// On the framed, masked line: puts Doppeldruck in front of and behind every
// word of the program text that the dictionary holds.  The word keeps its
// spelling.
void Ersetzen(Druckzustand& z);
// Converts z.Zeile in place into the text the listing shows for it.
void Zeile_Uebersetzen(Druckzustand& z);

}  // namespace druck

// The line number as the listing writes it: right-aligned in four columns,
// wider when it needs more digits.
std::string Zeilennummer(std::uint64_t Zanz);

// One source line read into z.Zeile: counts it in z.Zanz and converts it.
// The listing line is then Zeilennummer(z.Zanz), ": " and z.Zeile.
void NextListingLine(Druckzustand& z);
