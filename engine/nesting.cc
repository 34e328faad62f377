// Nesting and indentation: looks for block keywords as whole words in the
// upper-case copy of the line, carries the nesting depth from line to line and
// rewrites the leading blanks of the line.  It does not parse Pascal; a fixed
// row of tests decides the special lines, every other line is indented by
// counting the words that open and close blocks.
//
// Every keyword is made of letters only, so each occurrence of one lies inside
// a single run of identifier characters, and a whole-word occurrence is a run
// that equals the keyword.  One scan over the line therefore finds every
// whole-word occurrence of every keyword; a table lookup then only has to make
// sure that no earlier occurrence of its keyword lies inside a longer word.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/pipeline.h"
#include "engine/word_scan.h"

namespace {

enum Keyword : std::uint8_t {
  kNoKeyword,
  // openers, in table order
  kBegin,
  kRepeat,
  kCase,
  kTry,
  kAsm,
  kInitialization,
  // closers
  kUntil,
  kEnd,
  // the tests' tables
  kUses,
  kUnit,
  kProgram,
  kLibrary,
  kInterface,
  kImplementation,
  kPublished,
  kProtected,
  kRecord,
  kObject,
  kClass,
  kPrivate,
  kPublic,
  kFunction,
  kProcedure,
  kFinally,
  kExcept,
  kVar,
  kType,
  kConst,
  kLabel,
  kKeywordCount
};
static_assert(kKeywordCount <= 32, "one bit for each keyword");

constexpr std::array<std::string_view, kKeywordCount> kKeywordText = {
    "",
    "BEGIN",
    "REPEAT",
    "CASE",
    "TRY",
    "ASM",
    "INITIALIZATION",
    "UNTIL",
    "END",
    "USES",
    "UNIT",
    "PROGRAM",
    "LIBRARY",
    "INTERFACE",
    "IMPLEMENTATION",
    "PUBLISHED",
    "PROTECTED",
    "RECORD",
    "OBJECT",
    "CLASS",
    "PRIVATE",
    "PUBLIC",
    "FUNCTION",
    "PROCEDURE",
    "FINALLY",
    "EXCEPT",
    "VAR",
    "TYPE",
    "CONST",
    "LABEL"};

// The keyword that a run of identifier characters is, or kNoKeyword.
Keyword KeywordAt(const char* p, std::size_t n) {
  auto is = [p, n](Keyword w) {
    return std::memcmp(p, kKeywordText[w].data(), n) == 0 ? w : kNoKeyword;
  };
  switch (n) {
    case 3:
      switch (p[0]) {
        case 'T':
          return is(kTry);
        case 'A':
          return is(kAsm);
        case 'E':
          return is(kEnd);
        case 'V':
          return is(kVar);
      }
      return kNoKeyword;
    case 4:
      switch (p[0]) {
        case 'C':
          return is(kCase);
        case 'T':
          return is(kType);
        case 'U':
          return p[1] == 'S' ? is(kUses) : is(kUnit);
      }
      return kNoKeyword;
    case 5:
      switch (p[0]) {
        case 'B':
          return is(kBegin);
        case 'U':
          return is(kUntil);
        case 'C':
          return p[1] == 'L' ? is(kClass) : is(kConst);
        case 'L':
          return is(kLabel);
      }
      return kNoKeyword;
    case 6:
      switch (p[0]) {
        case 'R':
          return p[2] == 'P' ? is(kRepeat) : is(kRecord);
        case 'O':
          return is(kObject);
        case 'P':
          return is(kPublic);
        case 'E':
          return is(kExcept);
      }
      return kNoKeyword;
    case 7:
      switch (p[0]) {
        case 'P':
          return p[2] == 'O' ? is(kProgram) : is(kPrivate);
        case 'L':
          return is(kLibrary);
        case 'F':
          return is(kFinally);
      }
      return kNoKeyword;
    case 8:
      return p[0] == 'F' ? is(kFunction) : kNoKeyword;
    case 9:
      switch (p[0]) {
        case 'I':
          return is(kInterface);
        case 'P':
          if (p[2] == 'B') return is(kPublished);
          return p[3] == 'T' ? is(kProtected) : is(kProcedure);
      }
      return kNoKeyword;
    case 14:
      if (p[0] != 'I') return kNoKeyword;
      return p[2] == 'I' ? is(kInitialization) : is(kImplementation);
  }
  return kNoKeyword;
}

// What one scan of upper_line finds.
struct Findings {
  bool visible = false;        // a character from 33 to 126
  bool end_semicolon = false;  // "END;" occurs
  std::uint32_t seen = 0;      // bit w: keyword w occurs as a whole word
  // Its first position, 1-based, valid where seen says so.
  std::array<std::uint32_t, kKeywordCount> first;
  long long count = 0;  // whole BEGIN ... INITIALIZATION less UNTIL, END
};

// The runs are recorded only when record_runs is set.
void ScanWords(const std::string& upper_line, Findings& b,
               std::vector<WordRun>& runs, bool record_runs) {
  runs.clear();
  const char* const s = upper_line.data();
  const std::size_t n = upper_line.size();
  b.visible = ScanWordRuns(upper_line, [&](WordRun run) {
    if (record_runs) runs.push_back(run);
    const std::size_t start = run.start;
    const std::size_t length = run.length;
    const std::size_t i = start + length;
    if (length >= 3 && i < n && s[i] == ';' && s[i - 1] == 'D' &&
        s[i - 2] == 'N' && s[i - 3] == 'E') {
      b.end_semicolon = true;
    }
    if (length < 3 || length > 14) return;
    const Keyword w = KeywordAt(s + start, length);
    if (w == kNoKeyword) return;
    if ((b.seen >> w & 1u) == 0) {
      b.seen |= 1u << w;
      b.first[w] = static_cast<std::uint32_t>(start + 1);
    }
    if (w <= kInitialization)
      ++b.count;
    else if (w <= kEnd)
      --b.count;
  });
}

// Deeper than this the count has gone wrong (below zero it wraps to a large
// value), so the depth starts again from 0.
constexpr std::uint8_t kMaxDepth = 60;

// Blanks a re-indented line may begin with.
constexpr unsigned kMaxIndentation = 80;

struct NestingStage {
  NestingStage(LineState& state, CasedLine cased)
      : z(state),
        line(cased.line),
        upper_line(cased.upper_line),
        // A run every two characters would take eight times the line's
        // length.
        record_runs(upper_line.size() <= kLongLine),
        old_depth(state.depth) {
    ScanWords(upper_line, b, z.runs, record_runs);
  }

  LineState& z;
  std::string& line;
  std::string& upper_line;
  const bool record_runs;
  std::uint8_t old_depth;
  Findings b;
  int indentation = -1;  // the blanks of the last re-indentation, if any

  // The keyword's first occurrence in the line is a whole word.
  bool Seen(Keyword w) const {
    return (b.seen >> w & 1u) != 0 &&
           upper_line.find(kKeywordText[w]) + 1 == b.first[w];
  }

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

  // Replaces the leading blanks (plain or masked) by 2 * levels + 1 blanks, at
  // most 80; the unframing of the line takes the extra one away.  A tab or
  // any other character ends the old indentation and stays behind the new.
  // Each re-indentation replaces the whole old one, so only the last counts:
  // it is made once the tests are done (ApplyIndentation).
  void ApplyIndentation(std::uint8_t levels) {
    indentation = static_cast<int>(std::min(2u * levels + 1u, kMaxIndentation));
  }

  // Returns how far the text behind the indentation has moved.
  static std::ptrdiff_t Reindent(std::string& s, std::size_t blanks) {
    // A plain loop: find_first_not_of asks memchr once for each blank.
    std::size_t old_width = 0;
    bool only_blank = true;  // plain blanks only, none masked
    for (; old_width < s.size(); ++old_width) {
      if (s[old_width] == '\xA0')
        only_blank = false;
      else if (s[old_width] != ' ')
        break;
    }
    // An indentation already as wanted stays where it is.
    if (old_width != blanks || !only_blank)
      s.replace(0, old_width, blanks, ' ');
    return static_cast<std::ptrdiff_t>(blanks) -
           static_cast<std::ptrdiff_t>(old_width);
  }

  // The tests search the copy as the stage found it.  Once they are done, the
  // line and its copy alike get the new indentation, so that the copy stays
  // the upper-case form of the line, and the runs found move with the text.
  void ApplyIndentation() {
    if (indentation < 0) return;
    Reindent(line, static_cast<std::size_t>(indentation));
    const std::ptrdiff_t gone =
        Reindent(upper_line, static_cast<std::size_t>(indentation));
    if (gone == 0) return;
    for (WordRun& l : z.runs) {
      l.start =
          static_cast<std::size_t>(static_cast<std::ptrdiff_t>(l.start) + gone);
    }
  }

  bool ProcedureTest() {
    static constexpr std::array<Keyword, 8> kIdentifiers = {
        kUses,      kUnit,           kProgram,   kLibrary,
        kInterface, kImplementation, kPublished, kProtected};
    if (Find(kIdentifiers) == kNoKeyword) return false;
    z.depth = 0;
    ApplyIndentation(0);
    return true;
  }

  bool RecordObjectTest() {
    static constexpr std::array<Keyword, 7> kIdentifiers = {
        kRecord, kObject, kClass, kPrivate, kPublic, kProtected, kPublished};
    if (z.in_record && b.end_semicolon) {
      z.depth = 1;
      z.in_record = false;
      ApplyIndentation(1);
      return true;
    }
    if (Find(kIdentifiers) == kNoKeyword) return false;
    z.in_record = true;
    z.depth = 2;
    ApplyIndentation(1);
    return true;
  }

  void ProcFuncTest() {
    static constexpr std::array<Keyword, 3> kIdentifiers = {kFunction,
                                                            kProcedure, kBegin};
    if (!z.in_declarations || Find(kIdentifiers) == kNoKeyword) return;
    z.in_declarations = false;
    z.depth = 0;
    old_depth = 0;
    ApplyIndentation(0);
  }

  bool EndTest() {
    static constexpr std::array<Keyword, 2> kIdentifiers = {kFinally, kExcept};
    if (Find(kIdentifiers) == kNoKeyword) return false;
    ApplyIndentation(z.depth == 0 ? 0 : static_cast<std::uint8_t>(z.depth - 1));
    return true;
  }

  bool VarTest() {
    static constexpr std::array<Keyword, 4> kIdentifiers = {kVar, kType, kConst,
                                                            kLabel};
    const Keyword hit = Find(kIdentifiers);
    if (hit == kNoKeyword) return false;
    if (hit == kType) {
      z.in_declarations = false;
      z.depth = 1;
    } else {
      z.in_declarations = true;
      z.depth = 3;
    }
    ApplyIndentation(0);
    return true;
  }

  // A count outside 0..60 starts again from 0.
  void CountAndLimit() {
    const long long counter = z.depth + b.count;
    z.depth = (counter < 0 || counter > kMaxDepth)
                  ? 0
                  : static_cast<std::uint8_t>(counter);
    if (old_depth > kMaxDepth) old_depth = 0;
  }
};

}  // namespace

namespace {

void NestingTests(NestingStage& s) {
  LineState& z = s.z;
  if (!s.b.visible) return;  // a comment line stays untouched
  if (s.ProcedureTest()) return;
  if (s.RecordObjectTest()) return;
  s.ProcFuncTest();
  if (s.EndTest()) return;
  if (s.VarTest()) return;
  s.CountAndLimit();
  // A line that opens a block stays outside it, a line that closes one goes
  // back out: the smaller of the depths before and after the line.
  s.ApplyIndentation(std::min(s.old_depth, z.depth));
}

}  // namespace

NestedLine IndentLine(LineState& z, CasedLine cased) {
  NestingStage s(z, cased);
  NestingTests(s);
  s.ApplyIndentation();
  return {cased.line, cased.upper_line, s.record_runs ? &z.runs : nullptr};
}

NestedLine SkipNesting(CasedLine cased) {
  return {cased.line, cased.upper_line, nullptr};
}

void IndentByNesting(LineState& z) {
  IndentLine(z, CasedLine{z.line, z.upper_line});
}
