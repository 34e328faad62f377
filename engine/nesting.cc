// Nesting and indentation: carries the nesting depth from line to line and
// decides the leading blanks of each line from the block keywords that the
// rewriting pass found in it (engine/block_keywords.h).  It does not parse
// Pascal; a fixed row of tests decides the special lines, every other line
// is indented by counting the words that open and close blocks.
#include "engine/nesting.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/block_keywords.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "engine/rewritten_line.h"

namespace engine {

namespace {

using namespace nesting;

// Deeper than this the count has gone wrong (below zero it wraps to a large
// value), so the depth starts again from 0.
constexpr std::uint8_t kMaxDepth = 60;

// Blanks a re-indented line may begin with.
constexpr unsigned kMaxIndentation = 79;

struct NestingStage {
  NestingStage(NestingState& carried, const LineFindings& findings,
               std::string_view upper)
      : state(carried),
        b(findings),
        upper_line(upper),
        old_depth(carried.depth) {}

  NestingState& state;
  const LineFindings& b;
  std::string_view upper_line;
  std::uint8_t old_depth;
  int indentation = -1;  // the blanks of the last re-indentation, if any

  // The keyword's first occurrence in the line is a whole word.  A keyword
  // whose first occurrence lies inside a longer word does not match on this
  // line, whatever follows.
  bool Seen(Keyword w) const {
    return (b.seen >> w & 1u) != 0 &&
           upper_line.find(kKeywordText[w]) == b.first[w];
  }

  // The first keyword of the table that Seen holds, or kNoKeyword.
  template <std::size_t N>
  Keyword Find(const std::array<Keyword, N>& table) const {
    // Most lines hold none of a table's keywords: one test for all of them.
    std::uint32_t keywords = 0;
    for (const Keyword w : table) keywords |= 1u << w;
    if ((b.seen & keywords) == 0) return kNoKeyword;
    for (const Keyword w : table) {
      if (Seen(w)) return w;
    }
    return kNoKeyword;
  }

  // The line is to begin with 2 * levels blanks, at most 79, in place of its
  // leading blanks; a tab or any other character ends the old indentation
  // and stays behind the new.  Each re-indentation replaces the whole old
  // one, so only the last counts.
  void ApplyIndentation(std::uint8_t levels) {
    indentation = static_cast<int>(std::min(2u * levels, kMaxIndentation));
  }

  // Unit and section headings, and the visibility words that must not open a
  // record section, start again at depth 0.
  bool ProcedureTest() {
    static constexpr std::array<Keyword, 8> kIdentifiers = {
        kUses,      kUnit,           kProgram,   kLibrary,
        kInterface, kImplementation, kPublished, kProtected};
    if (Find(kIdentifiers) == kNoKeyword) return false;
    state.depth = 0;
    ApplyIndentation(0);
    return true;
  }

  // A record, object or class declaration puts its fields at level 2 and
  // ends with the first line that holds "END;" anywhere, even as the tail of
  // a longer word.
  bool RecordObjectTest() {
    static constexpr std::array<Keyword, 7> kIdentifiers = {
        kRecord, kObject, kClass, kPrivate, kPublic, kProtected, kPublished};
    if (state.in_record && b.end_semicolon) {
      state.depth = 1;
      state.in_record = false;
      ApplyIndentation(1);
      return true;
    }
    if (Find(kIdentifiers) == kNoKeyword) return false;
    state.in_record = true;
    state.depth = 2;
    ApplyIndentation(1);
    return true;
  }

  // A routine heading or BEGIN closes a VAR, CONST or LABEL section.  The
  // tests go on after it, so that a BEGIN on the line is still counted.
  void ProcFuncTest() {
    static constexpr std::array<Keyword, 3> kIdentifiers = {kFunction,
                                                            kProcedure, kBegin};
    if (!state.in_declarations || Find(kIdentifiers) == kNoKeyword) return;
    state.in_declarations = false;
    state.depth = 0;
    old_depth = 0;
    ApplyIndentation(0);
  }

  // FINALLY and EXCEPT stand one level out, like the TRY they belong to,
  // without changing the depth.
  bool EndTest() {
    static constexpr std::array<Keyword, 2> kIdentifiers = {kFinally, kExcept};
    if (Find(kIdentifiers) == kNoKeyword) return false;
    ApplyIndentation(
        state.depth == 0 ? 0 : static_cast<std::uint8_t>(state.depth - 1));
    return true;
  }

  // Declaration sections: the heading at level 0, a TYPE section's lines at
  // level 1, a VAR, CONST or LABEL section's lines at level 3 until the next
  // routine heading or BEGIN.
  bool VarTest() {
    static constexpr std::array<Keyword, 4> kIdentifiers = {kVar, kType, kConst,
                                                            kLabel};
    const Keyword hit = Find(kIdentifiers);
    if (hit == kNoKeyword) return false;
    if (hit == kType) {
      state.in_declarations = false;
      state.depth = 1;
    } else {
      state.in_declarations = true;
      state.depth = 3;
    }
    ApplyIndentation(0);
    return true;
  }

  // Each whole-word opener (BEGIN, REPEAT, CASE, TRY, ASM, INITIALIZATION)
  // counts one up and each whole-word closer (UNTIL, END) one down; an
  // occurrence inside a longer word is passed over.  A count outside 0..60
  // starts again from 0.  On a line of at most 255 characters this is
  // exactly what the 8-bit depth gives (a count below 0 wraps past 60); on
  // the longer lines that are kept whole, a wide count keeps hundreds of
  // keywords from wrapping round to a plausible depth.
  void CountAndLimit() {
    const long long counter = state.depth + b.count;
    state.depth = (counter < 0 || counter > kMaxDepth)
                      ? 0
                      : static_cast<std::uint8_t>(counter);
    if (old_depth > kMaxDepth) old_depth = 0;
  }
};

void NestingTests(NestingStage& s) {
  // A line with nothing visible outside strings and comments (masked text,
  // markers, blanks and control characters do not count) keeps its
  // indentation and changes no depth.
  if (!s.b.visible) return;
  if (s.ProcedureTest()) return;
  if (s.RecordObjectTest()) return;
  s.ProcFuncTest();
  if (s.EndTest()) return;
  if (s.VarTest()) return;
  s.CountAndLimit();
  // A line that opens a block stays outside it, a line that closes one goes
  // back out: the smaller of the depths before and after the line.
  s.ApplyIndentation(std::min(s.old_depth, s.state.depth));
}

}  // namespace

void IndentLine(LineState& line_state, const RewrittenLine& rewritten) {
  NestingStage s(line_state.nesting, rewritten.findings, rewritten.upper_line);
  NestingTests(s);
  if (s.indentation < 0) {
    FinishLine(line_state, rewritten);
    return;
  }
  // The new indentation goes in front of the text behind the old one, eight
  // blanks at a time: the rewritten line has room behind it (kSlack) and
  // in front of it (kLineMargin).
  const std::size_t old_width =
      eight_bytes::LeadingBlanks(rewritten.text, rewritten.length);
  char* const text = rewritten.text + old_width;
  const auto blanks = static_cast<std::size_t>(s.indentation);
  for (std::size_t k = 0; k < blanks; k += 8)
    eight_bytes::Store(text - k - 8, eight_bytes::Every(' '));
  TakeLine(line_state, text - blanks, blanks + rewritten.length - old_width);
}

}  // namespace engine
