// The line pipeline: at most two passes over each line and the nesting
// decision between the line's text and its indentation.  What a step leaves
// for the next is the type it returns, which only the next one takes.
//
//   1. RewriteLine reads the line once and writes, into z.rewritten, the
//      line as it is written: compacted when the settings ask for it, in the
//      case mode's spelling, with the dictionary's spellings.  It reads the
//      line masked (MaskLine: strings and comments masked by the scan of
//      engine/comment_scan.h into z.buffer) from where a string or comment
//      opens or stands open, and as it is up to there.  On its way it leaves
//      the upper-case copy of the line and what the nesting tests need.
//   2. IndentLine gives the line its leading blanks by the nesting tests,
//      or FinishLine leaves them when the nesting is off; either puts the
//      line back into z.line.
//
// The stages keep their order in the pass: each character is compacted,
// then cased, then counted for the nesting, then spelled, as if each stage
// had seen the whole line before the next one began.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/block_keywords.h"
#include "engine/engine.h"

namespace dos {
class TextFile;
}

// The rewritten line, length characters at text in z.rewritten (which has
// room for an indentation in front of them), its upper-case copy (masked
// text and markers as bytes of 0x80 and above) and what the nesting tests
// need.
struct RewrittenLine {
  char* text;
  std::size_t length;
  std::string_view upper_line;
  const nesting::LineFindings& findings;
};

// findings: room for what the pass finds, filled when the nesting is on.
RewrittenLine RewriteLine(LineState& z, nesting::LineFindings& findings);
void IndentLine(LineState& z, const RewrittenLine& rewritten);
void FinishLine(LineState& z, const RewrittenLine& rewritten);
// Puts the length characters at text, which lie in z.rewritten, into z.line.
void TakeLine(LineState& z, const char* text, std::size_t length);

// Transforms z.line in place through every stage; does not write it.
void TransformLine(LineState& z);
// Transforms z.line and writes it to target as one line.
void TranslateLine(LineState& z, dos::TextFile& target);
