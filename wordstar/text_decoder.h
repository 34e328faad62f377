// The bytes of one line of a WordStar document as the characters it prints.
//
// - ^B (0x02), ^D (0x04) and ^S (0x13) switch bold, double strike and
//   underline on and off.  Emphasis ends with the line: the listing opens
//   and closes each pair on one line, and a lone control byte that a source
//   held in a string must not embolden the rest of the document.
// - ESC c FS (0x1B, any byte, 0x1C) is WordStar's extended character: the
//   code page 437 character c.  An ESC without its FS two bytes on is shown
//   as what it is (the PC's arrow for 0x1B), and the bytes behind it as they
//   come.
// - A tab (0x09) moves to the next of the tab stops eight columns apart,
//   counted from the line's first column: WordStar prints a tab character as
//   if stops were set every 0.8 inch.
// - ^O (0x0F) is WordStar's binding space and prints as a blank, as does NUL.
// - Any other byte is its code page 437 character: the PC's graphics for the
//   other control bytes (a source's form feed shows as the glyph, it starts
//   no page), and the characters of 0x80 and above, which the listing's
//   footer carries raw in the path of a source named so.
#pragma once

#include <string_view>

#include "wordstar/styled_text.h"

namespace wordstar {

inline constexpr int kTabWidth = 8;

StyledText DecodeText(std::string_view bytes);

}  // namespace wordstar
