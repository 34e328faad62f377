// The one-line editor of the Format unit: edits a bounded string in place on
// the screen, from the cursor position to the end of the row.
#pragma once

#include <cstddef>
#include <string>

#include "format/pstring.h"

// The code with which the last Edit ended: 0 after Enter, 27 after Esc,
// otherwise one of the eight codes that end an edit and keep the text
// (taste::Posend, Up, Help, Pos1, Clrline, Pageup, Down, Pagedn).
extern char E_Bewegung;

// Edits Eingabe, which never grows past Kapazitaet characters.  Insert mode
// is on at the start of every call; the cursor starts on the first
// character.
void Edit(std::string& Eingabe, std::size_t Kapazitaet);

template <std::size_t N>
void Edit(PString<N>& Eingabe) {
  std::string text = Eingabe.str();
  Edit(text, N);
  Eingabe = text;
}
