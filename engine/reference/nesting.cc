// Nesting and indentation: looks for block keywords as whole words in the
// upper-case copy of the line, carries the nesting depth from line to line and
// rewrites the leading blanks of the line.  It does not parse Pascal; a fixed
// row of tests decides the special lines, every other line is indented by
// counting the words that open and close blocks.  The tests and their reasons
// are those of engine/nesting.cc; here each one searches the line with Instr
// and tests the characters around what it finds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/reference/reference.h"
#include "engine/reference/strings.h"
#include "text/bounded_string.h"

namespace reference {

namespace {

// A keyword table indexed from 1, as its entries are counted; [0] is unused.
template <std::size_t kCount>
using KeywordTable = std::array<text::WordString, kCount + 1>;

constexpr std::size_t kMaxIndent = 6;
const KeywordTable<kMaxIndent> kOpeners = {
    "", "BEGIN", "REPEAT", "CASE", "TRY", "ASM", "INITIALIZATION"};

constexpr std::size_t kMaxOutdent = 2;
const KeywordTable<kMaxOutdent> kClosers = {"", "UNTIL", "END"};

// Deeper than this the count has gone wrong (below zero it wraps to a large
// value), so the depth starts again from 0.
constexpr std::uint8_t kMaxDepth = 60;

// Blanks a re-indented line may begin with (Space gives no more).
constexpr unsigned kMaxIndentation = 80;

// The stage's locals and its private tests, which see the pass's line state
// and the depth before this line.
struct NestingStage {
  explicit NestingStage(engine::LineState& state)
      : line_state(state), old_depth(state.nesting.depth) {}

  engine::LineState& line_state;
  std::uint8_t old_depth;  // the depth before this line
  long long counter = 0;   // the depth while the line's keywords are counted

  // Whether the 1-based position of upper_line holds an identifier character. A
  // position outside the line holds none.
  bool CharAt(std::size_t position) const {
    return position >= 1 && position <= line_state.upper_line.size() &&
           IsWordChar(line_state.upper_line[position - 1]);
  }

  // True when the match from found up to end (the first position behind it)
  // is NOT a whole word.
  bool TestKey(std::size_t found, std::size_t end) const {
    return CharAt(found - 1) || CharAt(end);
  }

  // True when the line holds nothing from 33 to 126: its masked text and
  // markers are all 0x80 and above or NUL.
  bool TestCommentLine() const {
    return std::none_of(line_state.line.begin(), line_state.line.end(),
                        [](char c) {
                          const auto code = static_cast<unsigned char>(c);
                          return code >= 33 && code <= 126;
                        });
  }

  // Replaces the leading blanks (plain or masked) by 2 * levels + 1 blanks, at
  // most 80; the unframing of the line takes the extra one away.  A tab or
  // any other character ends the old indentation and stays behind the new.
  void ApplyIndentation(std::uint8_t levels) {
    std::size_t old_width = line_state.line.find_first_not_of(" \xA0");
    if (old_width == std::string::npos) old_width = line_state.line.size();
    const unsigned blanks = std::min(2u * levels + 1u, kMaxIndentation);
    line_state.line.replace(0, old_width,
                            Space(static_cast<unsigned char>(blanks)).view());
  }

  // Index of the first entry whose first occurrence in upper_line is a whole
  // word, or 0.
  template <std::size_t kCount>
  std::size_t Find(const KeywordTable<kCount>& kIdentifiers) const {
    for (std::size_t i = 1; i <= kCount; ++i) {
      const std::size_t J =
          Instr(kIdentifiers[i].view(), line_state.upper_line, 1);
      if (J > 0 && !TestKey(J, J + kIdentifiers[i].length())) return i;
    }
    return 0;
  }

  bool ProcedureTest() {
    static constexpr std::size_t kMaxIdentifiers = 8;
    static const KeywordTable<kMaxIdentifiers> kIdentifiers = {
        "",          "USES",           "UNIT",      "PROGRAM",  "LIBRARY",
        "INTERFACE", "IMPLEMENTATION", "PUBLISHED", "PROTECTED"};
    if (Find<kMaxIdentifiers>(kIdentifiers) == 0) return false;
    line_state.nesting.depth = 0;
    ApplyIndentation(0);
    return true;
  }

  bool RecordObjectTest() {
    static constexpr std::size_t kMaxIdentifiers = 7;
    static const KeywordTable<kMaxIdentifiers> kIdentifiers = {
        "",        "RECORD", "OBJECT",    "CLASS",
        "PRIVATE", "PUBLIC", "PROTECTED", "PUBLISHED"};
    if (line_state.nesting.in_record &&
        Instr("END;", line_state.upper_line, 1) > 0) {
      line_state.nesting.depth = 1;
      line_state.nesting.in_record = false;
      ApplyIndentation(1);
      return true;
    }
    if (Find<kMaxIdentifiers>(kIdentifiers) == 0) return false;
    line_state.nesting.in_record = true;
    line_state.nesting.depth = 2;
    ApplyIndentation(1);
    return true;
  }

  bool ProcFuncTest() {
    static constexpr std::size_t kMaxIdentifiers = 3;
    static const KeywordTable<kMaxIdentifiers> kIdentifiers = {
        "", "FUNCTION", "PROCEDURE", "BEGIN"};
    if (!line_state.nesting.in_declarations) return false;
    if (Find<kMaxIdentifiers>(kIdentifiers) == 0) return false;
    line_state.nesting.in_declarations = false;
    line_state.nesting.depth = 0;
    old_depth = 0;
    ApplyIndentation(0);
    return true;
  }

  bool EndTest() {
    static const KeywordTable<2> kIdentifiers = {"", "FINALLY", "EXCEPT"};
    if (Find<2>(kIdentifiers) == 0) return false;
    ApplyIndentation(
        line_state.nesting.depth == 0
            ? 0
            : static_cast<std::uint8_t>(line_state.nesting.depth - 1));
    return true;
  }

  bool VarTest() {
    static constexpr std::size_t kMaxIdentifiers = 4;
    static const KeywordTable<kMaxIdentifiers> kIdentifiers = {
        "", "VAR", "TYPE", "CONST", "LABEL"};
    const std::size_t hit = Find<kMaxIdentifiers>(kIdentifiers);
    if (hit == 0) return false;
    if (kIdentifiers[hit].view() == "TYPE") {
      line_state.nesting.in_declarations = false;
      line_state.nesting.depth = 1;
    } else {
      line_state.nesting.in_declarations = true;
      line_state.nesting.depth = 3;
    }
    ApplyIndentation(0);
    return true;
  }

  // Counts step for every whole-word occurrence of every entry.
  template <std::size_t kCount>
  void Count(const KeywordTable<kCount>& table, int step) {
    for (std::size_t i = 1; i <= kCount; ++i) {
      const text::WordString& W = table[i];
      std::size_t J = Instr(W.view(), line_state.upper_line, 1);
      while (J > 0) {
        if (!TestKey(J, J + W.length())) counter += step;
        J = Instr(W.view(), line_state.upper_line, J + 1);
      }
    }
  }

  // A count outside 0..60 starts again from 0 (engine/nesting.cc says why
  // the count is wide).
  void Limit() {
    line_state.nesting.depth = (counter < 0 || counter > kMaxDepth)
                                   ? 0
                                   : static_cast<std::uint8_t>(counter);
    if (old_depth > kMaxDepth) old_depth = 0;
  }
};

}  // namespace

void IndentByNesting(engine::LineState& line_state) {
  NestingStage s(line_state);
  if (s.TestCommentLine()) return;
  if (s.ProcedureTest()) return;
  if (s.RecordObjectTest()) return;
  s.ProcFuncTest();
  if (s.EndTest()) return;
  if (s.VarTest()) return;
  s.counter = line_state.nesting.depth;
  s.Count<kMaxIndent>(kOpeners, +1);
  s.Count<kMaxOutdent>(kClosers, -1);
  s.Limit();
  // A line that opens a block stays outside it, a line that closes one goes
  // back out: the smaller of the depths before and after the line.
  s.ApplyIndentation(std::min(s.old_depth, line_state.nesting.depth));
}

}  // namespace reference
