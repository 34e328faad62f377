// Blank compaction: every blank that does not keep two words apart goes.
//
// The rules drop the leading blanks, then each blank whose right neighbour is
// outside Alpha (the last character stays), then, in what is left, each blank
// whose left neighbour is outside Alpha (the first character stays).  The
// second filter only looks at what the first one kept, so a blank's fate is
// known when the pass reaches it: its left neighbour is the last character
// kept, its right one the next character of the masked line.  A blank stays
// whatever its neighbours when dropping it would join them into a comment
// opener.
#pragma once

#include "engine/comment_scan.h"
#include "text/char_class.h"

namespace compaction {

// Whether a blank of the program text stays.  any_kept: some character of
// the line was kept before it, left being the last (masked); right: the next
// character of the masked line, nullptr at its end.
inline bool KeepsBlank(bool any_kept, unsigned char left,
                       const unsigned char* right) {
  if (!any_kept) return false;  // a leading blank
  const bool right_not_alpha =
      right != nullptr && !char_class::Is(static_cast<char>(*right), char_class::kAlpha);
  const bool left_not_alpha = !char_class::Is(static_cast<char>(left), char_class::kAlpha);
  if (!right_not_alpha && !left_not_alpha) return true;
  return right != nullptr && JoinOpensComment(static_cast<char>(left),
                                              static_cast<char>(*right));
}

}  // namespace compaction
