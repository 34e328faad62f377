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
//
// Inline, and no .cc: the pass over the line (engine/rewrite_pass.cc) asks
// for every character it keeps and every blank it reads.
#pragma once

#include "engine/comment_scan.h"
#include "text/char_class.h"

namespace engine {

namespace compaction {

// The compaction's part of the pass over one line: what it has kept of the
// line so far.  The stages after it read the same last character (the case
// mode's rules begin a run behind it).
struct LineCompaction {
  bool any_kept = false;
  // The last character kept, as masked; the framing blank in front of the
  // line to begin with.
  unsigned char last = ' ';

  // The pass has kept c (as masked), a blank included.
  void Add(unsigned char c) {
    last = c;
    any_kept = true;
  }

  // Whether a blank of the program text stays.  right: the next character of
  // the masked line, nullptr at its end.
  bool KeepsBlank(const unsigned char* right) const {
    if (!any_kept) return false;  // a leading blank
    const bool right_not_alpha =
        right != nullptr &&
        !char_class::Is(static_cast<char>(*right), char_class::kAlpha);
    const bool left_not_alpha =
        !char_class::Is(static_cast<char>(last), char_class::kAlpha);
    if (!right_not_alpha && !left_not_alpha) return true;
    return right != nullptr &&
           JoinOpensComment(static_cast<char>(last), static_cast<char>(*right));
  }
};

}  // namespace compaction

}  // namespace engine
