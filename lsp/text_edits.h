// The edits that turn one text into another, small enough that an editor
// keeps its marks and cursor on the lines that stay, in linear time.
#pragma once

#include <string_view>
#include <vector>

#include "lsp/positions.h"

namespace lsp {

// Replaces the old text from start up to end with new_text.
struct TextEdit {
  Position start;
  Position end;
  std::string_view new_text;  // a part of the new text
};

// Edits, in order and apart from one another, that turn old_text into
// new_text, with positions in old_text.  The lines before the first and
// after the last that differ stay untouched; where the texts have as many
// lines between them, each run of differing lines is an edit of its own.
// Each edit leaves out the bytes its old and new texts begin and end with
// alike, but never splits a character or a CR LF.  Equal texts give none.
// REQUIRES: old_text is valid UTF-8; the edits are in new_text's bytes, which
// need not be.
std::vector<TextEdit> EditsBetween(std::string_view old_text,
                                   std::string_view new_text,
                                   PositionEncoding encoding);

}  // namespace lsp
