// The one-line editor: edits a bounded string in place on the screen, from
// the cursor position to the end of the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/bounded_string.h"

namespace ui {

// How an edit ended: Enter, Esc, or one of the eight keys that end an edit
// and keep the text.  The values are the published codes of these ends
// (the key codes of ui/key_input.h, 0 for Enter).
enum class EditEnd : std::uint8_t {
  kEnter = 0,
  kPageDown = 3,
  kUp = 5,
  kF1 = 14,
  kPageUp = 18,
  kCtrlLeft = 21,
  kAltEquals = 23,
  kDown = 24,
  kCtrlPageDown = 26,
  kEsc = 27,
};

// Edits input, which never grows past capacity characters.  Insert mode
// is on at the start of every call; the cursor starts on the first
// character.
EditEnd Edit(std::string& input, std::size_t capacity);

template <std::size_t N>
EditEnd Edit(text::BoundedString<N>& input) {
  std::string text = input.str();
  const EditEnd end = Edit(text, N);
  input = text;
  return end;
}

}  // namespace ui
