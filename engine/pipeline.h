// The line pipeline: TransformLine runs the stages in their order, and what a
// stage leaves for the next is the type it returns, which only the next one
// takes.  A hand-off names the strings of the line state that hold the line
// at that point; the state owns them so that their room is reused from line
// to line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace dos {
class TextFile;
}

// The masked line, length characters in z.buffer from position 1 on;
// position 0 is the room for the framing blank in front.
struct MaskedLine {
  std::size_t length;
};

// The masked line, compacted when the settings ask for it, with one framing
// blank at either end.
struct FramedLine {
  std::string& line;
};

// The framed line in the spelling of the case mode, and its upper-case copy.
struct CasedLine {
  std::string& line;
  std::string& upper_line;
};

// The cased line and its copy, both re-indented when the nesting is on, and
// the runs of identifier characters of the copy: every one of them, or
// nullptr where none were recorded (nesting off, or a long line).
struct NestedLine {
  std::string& line;
  const std::string& upper_line;
  const std::vector<WordRun>* runs;
};

// The line with the dictionary's spellings, still framed and masked.
struct SpelledLine {
  std::string& line;
};

// The stages in their order.  Each takes the hand-off of the one before it;
// the nesting stage, when it is off, is passed by SkipNesting.
MaskedLine MaskLine(LineState& z);
FramedLine CompactAndFrame(LineState& z, MaskedLine masked);
CasedLine CaseLine(LineState& z, FramedLine framed);
NestedLine IndentLine(LineState& z, CasedLine cased);
NestedLine SkipNesting(CasedLine cased);
SpelledLine SpellLine(LineState& z, NestedLine nested);
// Removes the framing blanks and the masks: the line as it is written.
void UnframeAndUnmask(SpelledLine spelled);

// Transforms z.line in place through every stage; does not write it.
void TransformLine(LineState& z);
// Transforms z.line and writes it to target as one line.
void TranslateLine(LineState& z, dos::TextFile& target);
