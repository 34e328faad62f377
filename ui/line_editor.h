// The one-line editor: edits a bounded string in place on the screen, from
// the cursor position to the end of the row.
#pragma once

#include <cstddef>
#include <string>

#include "text/bounded_string.h"

// The code with which the last Edit ended: 0 after Enter, 27 after Esc,
// otherwise one of the eight codes that end an edit and keep the text
// (key::Posend, Up, Help, Pos1, Clrline, Pageup, Down, Pagedn).
extern char edit_exit;

// Edits input, which never grows past capacity characters.  Insert mode
// is on at the start of every call; the cursor starts on the first
// character.
void Edit(std::string& input, std::size_t capacity);

template <std::size_t N>
void Edit(BoundedString<N>& input) {
  std::string text = input.str();
  Edit(text, N);
  input = text;
}
