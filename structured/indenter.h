// The reading of a source's declarations and statements that decides where
// each line belongs: at a level of the nesting, as the continuation of the
// statement or declaration on a line before (as are the lines of an asm
// block, of the asm line), with the code line after it (a comment or
// directive alone on its line), or moved with the line that opened the
// comment it lies in.  It never fails: a construct
// it does not know is read as the tokens of a statement, and the nesting is
// found again at each routine header whose name is qualified, at the unit's
// parts and at its sections.
//
// The branches of a conditional directive ({$IFDEF} ... {$ELSE} ...
// {$ENDIF}) are each read from the state in front of the {$IF...}; behind
// the {$ENDIF} the reading goes on from the state at the end of the first
// branch, the one a compiler that defines the condition reads.
#pragma once

#include <cstdint>
#include <vector>

#include "structured/tokenizer.h"

namespace structured {

enum class LineMode : std::uint8_t {
  kKeep,      // leading whitespace as it is (blank, past the end, unread)
  kLevel,     // at level
  kContinue,  // a continuation of the statement begun on line anchor
  kComment,   // with the next code line, or in the block it closes
  kShift,     // moved as line anchor moves
};

// Of the levels of a line, how many are the first level under a section
// keyword, under a routine's begin and under a type's line: a file may step
// these otherwise than the rest (house_style.h).
struct FirstLevels {
  std::uint16_t items = 0;
  std::uint16_t body = 0;
  std::uint16_t members = 0;
};

enum class FirstLevel : std::uint8_t { kNone, kItems, kBody, kMembers };

struct LinePlan {
  LineMode mode = LineMode::kKeep;
  // kLevel; kContinue: the level of the anchor's statement; kComment: the
  // level of the statements of the block that the keyword behind it closes
  // (end, until, except, finally), or kWithNext.
  std::int32_t level = 0;
  std::uint32_t anchor = 0;
  // kContinue: a line with no offset of its own goes under the token that
  // follows an open parenthesis: on paren_line, paren_column bytes behind
  // its leading whitespace (paren_line kNoLine: none is open).  kLevel: the
  // item of a section goes under the first one, on the section keyword's
  // line, the same way.
  std::uint32_t paren_line = Line::kNoLine;
  std::uint32_t paren_column = 0;
  // kComment: the line of the {$IF} it goes with: at its place (its {$ELSE}
  // or {$ENDIF}), or at the offset it has from it, where it has one (a
  // directive of a conditional that holds no code: in_branch).
  std::uint32_t conditional_line = Line::kNoLine;
  bool in_branch = false;
  // kLevel, and kComment with a level: which of its levels are first ones.
  FirstLevels firsts;

  static constexpr std::int32_t kWithNext = -1;

  static LinePlan Of(LineMode mode, std::int32_t level, std::uint32_t anchor) {
    LinePlan p;
    p.mode = mode;
    p.level = level;
    p.anchor = anchor;
    return p;
  }
};

// A begin that is the single statement of a then, else or do and begins its
// line: where the file puts it tells its house style.
struct BeginSample {
  std::uint32_t begin_line = 0;
  std::uint32_t head_line =
      0;  // the line of the if, else, while ... it belongs to
  std::uint32_t inner_line = Line::kNoLine;  // its first statement's line
};

// A case statement that begins its line, the line of its first label where
// that begins a line too, placed one level in, and the first statement behind
// a label that begins a line, with that label's line: a label at the case's
// column tells of flat labels only where the source shows indentation there.
struct CaseSample {
  std::uint32_t case_line = 0;
  std::uint32_t label_line = 0;
  std::uint32_t arm_label_line = Line::kNoLine;
  std::uint32_t arm_line = Line::kNoLine;
  // Of the levels of its line, those the labels of the cases it stands in
  // give: not a count of the cases open around it, since a statement takes
  // the level of the line it opens on, which a case that a later token on
  // that line closed may have given.
  std::int32_t cases_around = 0;
};

// A begin on the line after a case label alone on its own, and the first
// statement in it: a begin at the label's column tells of the file's way
// only where that statement stands deeper than the begin.
struct ArmBeginSample {
  std::uint32_t label_line = 0;
  std::uint32_t begin_line = 0;
  std::uint32_t inner_line = Line::kNoLine;
};

// An else that begins its line in a case whose labels stand one level in:
// at the labels' column or at the case's, it tells where the file puts it.
struct CaseElseSample {
  std::uint32_t case_line = 0;
  std::uint32_t label_line = 0;  // the case's first label
  std::uint32_t else_line = 0;
};

// An else alone on its line with an if on the next, and the first line of
// that if's then branch where it begins one: an if under its else tells of
// the file's way only where that branch stands deeper than the if.
struct ElseIfSample {
  std::uint32_t else_line = 0;
  std::uint32_t if_line = 0;
  std::uint32_t branch_line = Line::kNoLine;
};

// The first line under a section keyword, a routine's begin or a type's
// line, each alone on their lines: the step between them tells the file's.
struct StepSample {
  FirstLevel kind = FirstLevel::kNone;
  std::uint32_t outer_line = 0;
  std::uint32_t inner_line = 0;
};

struct Reading {
  std::vector<LinePlan> lines;   // one a line of the source
  std::vector<bool> reserved;    // one a token: a word read as a keyword
  std::int32_t final_level = 0;  // where a statement would begin at the end
  std::vector<BeginSample> begins;
  std::vector<CaseSample> cases;
  std::vector<ElseIfSample> else_ifs;
  std::vector<CaseElseSample> case_elses;
  std::vector<ArmBeginSample> arm_begins;
  std::vector<StepSample> steps;
};

struct BlockStyle {
  // A begin that is the single statement of a then, else or do sits one
  // level under its statement, else at its statement's level.
  bool begin_indented = false;
  // The statements of such an indented begin sit at its own level, not one
  // under it.
  bool flat_blocks = false;
  // The labels of a case sit at its level, the statements behind them one
  // level in.
  bool flat_cases = false;
  // An if on the line after an else alone on its own sits at the else's
  // level, not one in.
  bool else_if_aligned = false;
  // The else of a case whose labels sit one level in sits at their level,
  // its statements one under it, not at the case's.
  bool case_else_with_labels = false;
  // A begin on the line after a case label alone on its own sits at the
  // label's level, not one in.
  bool arm_begin_aligned = false;

  bool Default() const {
    return !begin_indented && !flat_blocks && !flat_cases && !else_if_aligned &&
           !case_else_with_labels && !arm_begin_aligned;
  }
};

Reading ReadStructure(const Source& source, BlockStyle style);

}  // namespace structured
