// The statements: blocks, if, loops, case, repeat, try.
#include "structured/reader.h"

#include <algorithm>

namespace structured::reader {

// True where the frame holds one sub-statement rather than a list: an if or loop past its
// condition, or an arm of a case. BlockStart uses it to give a begin there the style's placement
// instead of an ordinary statement's.
bool Reader::SingleStatement(const Frame& f) {
  return ((f.ctx == Ctx::kIf || f.ctx == Ctx::kLoop) && f.phase != kHead) ||
         (f.ctx == Ctx::kCase && f.phase == kArm);
}

// Places the current token: inside a statement as a continuation, otherwise as the first token of
// a new item at the level the frame gives its items.
void Reader::Step() {
  if (Top().in_stmt) {
    PutContinuation();
    return;
  }
  // A declaration at the top of a fragment is an item of the section the
  // file that includes it opened.
  if (Top().ctx == Ctx::kFile && StartsDeclaration(cur_))
    Push(Make(Ctx::kSection, 0, cur_));
  // The top frame is fetched only here, as the Push above may have put a new section there.
  Frame& f = Top();
  if (f.sample >= 0 && at_line_start_)
    out_.begins[static_cast<std::size_t>(f.sample)].inner_line =
        tok_[cur_].line;
  if (f.arm_sample >= 0 && at_line_start_)
    out_.arm_begins[static_cast<std::size_t>(f.arm_sample)].inner_line =
        tok_[cur_].line;
  // Cleared even where no line was recorded, so only the first statement of a block can serve as
  // its sample; one on the begin's own line leaves inner_line unset.
  f.sample = -1;
  f.arm_sample = -1;
  const bool aligned = at_line_start_ && f.align_token < tok_.size();
  Put(NewLevel(f));
  if (aligned) {
    // Under the first item of the section, on the keyword's line.
    const Token& first = tok_[f.align_token];
    LinePlan& p = out_.lines[tok_[cur_].line];
    p.paren_line = first.line;
    // The offset counts from the first non-blank of the keyword's line. For "var a: Byte;" it is
    // 4, so an item on the next line goes four columns right of var.
    p.paren_column = first.begin - src_.lines[first.line].ws_end;
  }
  Begin();
}

// Makes the current token the first of a statement. The anchor level is read from line_level_, so
// the line has to be placed first, as the callers here do with Put or PutClosing.
void Reader::Begin() {
  Frame& f = Top();
  f.in_stmt = true;
  f.header = false;
  f.anchor = tok_[cur_].line;
  f.anchor_level = line_level_[tok_[cur_].line];
  f.stmt_first = cur_;
}

bool Reader::StatementContext(Ctx c) {
  return c == Ctx::kFile || c == Ctx::kBlock || c == Ctx::kRepeat ||
         c == Ctx::kTry || c == Ctx::kCase || c == Ctx::kIf || c == Ctx::kLoop;
}

// Opens a frame that is already inside a statement, so that the words of its head, such as a
// condition running over several lines, are placed as continuations.
void Reader::PushStatement(Ctx ctx) {
  Frame f = Make(ctx, LineLevel(), cur_);
  f.in_stmt = true;
  Push(f);
}

bool Reader::BlockStart(Ctx ctx) {
  // A block cannot stand in a section or type: the end of these was lost.
  while (Top().ctx == Ctx::kSection ||
         ((Top().ctx == Ctx::kType || Top().ctx == Ctx::kVariant) &&
          !Top().in_stmt))
    Pop();
  Frame& f = Top();
  bool routine_body = false;
  bool flat = false;
  std::int32_t sample = -1;
  std::int32_t arm_sample = -1;
  // The first block of a routine is its body and stands at the header's level. Setting
  // routine_body on the frame keeps a later block from being taken for the body as well.
  if (f.ctx == Ctx::kRoutine && !f.routine_body) {
    Put(f.level);
    f.routine_body = true;
    routine_body = true;
  } else if (f.in_stmt && !(f.ctx == Ctx::kRoutine)) {
    // No Begin here: the block is part of a running statement, whose anchor must stay as it was.
    PutContinuation();
  } else if (SingleStatement(f) && ctx == Ctx::kBlock &&
             !(f.ctx == Ctx::kCase)) {
    // In a flat block the statements share the level of the begin, which is possible only where
    // begin is itself indented and starts a line.
    flat = style_.begin_indented && style_.flat_blocks && at_line_start_;
    const std::uint32_t head = tok_[prev_code_].line;
    if (at_line_start_ && have_prev_ &&
        out_.lines[head].mode == LineMode::kLevel &&
        out_.lines[head].paren_line == Line::kNoLine &&
        line_level_[head] == f.level) {
      // Only a head line placed plainly at the frame's level makes a sample, so that the distance
      // between the two lines shows the placement of begin and nothing else. Step fills in the
      // third line later.
      sample = static_cast<std::int32_t>(out_.begins.size());
      out_.begins.push_back({tok_[cur_].line, head, Line::kNoLine});
    }
    Put(f.level + (style_.begin_indented ? 1 : 0));
    Begin();
  } else if (f.ctx == Ctx::kCase && f.phase == kArm && ctx == Ctx::kBlock &&
             at_line_start_ && have_prev_ && IsSym(tok_[prev_code_], ':') &&
             out_.lines[tok_[prev_code_].line].mode == LineMode::kLevel &&
             out_.lines[tok_[prev_code_].line].paren_line == Line::kNoLine &&
             tok_[f.stmt_first].line == tok_[prev_code_].line &&
             line_level_[tok_[prev_code_].line] == f.level + (f.flat ? 0 : 1)) {
    // A begin under a label of the case (not of a goto) alone on its line.
    const std::uint32_t label = tok_[prev_code_].line;
    arm_sample = static_cast<std::int32_t>(out_.arm_begins.size());
    out_.arm_begins.push_back({label, tok_[cur_].line, Line::kNoLine});
    Put(style_.arm_begin_aligned ? line_level_[label] : NewLevel(f));
    Begin();
  } else {
    Put(NewLevel(f));
    Begin();
  }
  // The level is that of the line holding the begin, not of the word, so after "if x then begin"
  // the statements go one level under the if.
  Frame b = Make(ctx, LineLevel(), cur_);
  b.routine_body = routine_body;
  b.flat = flat;
  b.sample = sample;
  b.arm_sample = arm_sample;
  if (ctx == Ctx::kAsm) asm_line_ = tok_[cur_].line;
  Push(b);
  return true;
}

bool Reader::End() {
  // The frame this end closes.
  std::size_t k = st_.frames.size();
  // The loop stops at index 1 or above on a match and leaves k at 0 when none is found; the bottom
  // frame is not examined. Ifs, loops and sections passed on the way have no end of their own and
  // are popped below.
  while (k-- > 1) {
    const Ctx c = st_.frames[k].ctx;
    if (c == Ctx::kBlock || c == Ctx::kAsm || c == Ctx::kTry ||
        c == Ctx::kCase || c == Ctx::kType || c == Ctx::kVariant)
      break;
  }
  if (k == 0) {
    // A stray end; the one of the file ends whatever is open.
    if (!NextIsSym(cur_, '.')) return false;
    ToFile();
    Put(0);
    Top().in_stmt = true;
    return true;
  }
  while (st_.frames.size() - 1 > k) Pop();
  const bool variant = Top().ctx == Ctx::kVariant;
  // The variant part of a record has no end of its own, so the end that closes it closes the
  // record too and takes the record's level.
  if (variant && st_.frames.size() > 2 && Below(1)->ctx == Ctx::kType) Pop();
  const std::int32_t level = Top().level;
  const bool routine_body = Top().routine_body;
  PutClosing(level, Top().flat ? level : level + 1);
  Pop();
  // The routine's frame goes with its body. For an anonymous method this uncovers the statement it
  // was written in, which then carries on behind the end.
  if (routine_body && Top().ctx == Ctx::kRoutine) {
    const bool anonymous = Top().anonymous;
    Pop();
    if (!anonymous) {
      Top().in_stmt = true;
      return true;
    }
  }
  Top().in_stmt = true;
  return true;
}

// Finds the statement this else belongs to by looking outward past loop bodies and past ifs that
// already have their else. In "if a then if b then x else y else z" the second else skips the
// inner if and reaches the outer one.
bool Reader::Else() {
  std::size_t k = st_.frames.size();
  while (k-- > 1) {
    const Frame& f = st_.frames[k];
    if (f.ctx == Ctx::kLoop && f.phase != kHead) continue;
    if (f.ctx == Ctx::kIf && f.phase == kElseBranch) continue;
    break;
  }
  const Frame& target = st_.frames[k];
  const bool for_if = target.ctx == Ctx::kIf && target.phase == kBranch;
  const bool for_case = target.ctx == Ctx::kCase && target.phase >= kBranch &&
                        target.phase != kElseBranch;
  const bool for_try = target.ctx == Ctx::kTry && target.phase == kExceptPart;
  if (!(for_if || for_case || for_try)) return false;
  while (st_.frames.size() - 1 > k) Pop();
  Frame& f = Top();
  if (for_case && !f.flat && f.case_sample >= 0 && at_line_start_) {
    const CaseSample& c = out_.cases[static_cast<std::size_t>(f.case_sample)];
    out_.case_elses.push_back({c.case_line, c.label_line, tok_[cur_].line});
  }
  // The whole || expression is the condition: the else of an if takes its level, that of a case
  // too unless it goes with the labels, and that of a try stands one level in.
  Put(for_if || (for_case && !CaseElseWithLabels(f)) ? f.level : f.level + 1);
  f.phase = kElseBranch;
  f.in_stmt = false;
  return true;
}

void Reader::If() {
  Frame& f = Top();
  const bool after_else = !f.in_stmt && f.ctx == Ctx::kIf &&
                          f.phase == kElseBranch && at_line_start_ &&
                          PrevIs(Kw::kElse) && tok_[prev_code_].first_on_line;
  std::int32_t sample = -1;
  // Only an if that starts a line, behind an else that starts its own, leaves a choice: under the
  // else or one level in. Such pairs are recorded as samples of the file's habit.
  if (after_else) {
    const std::uint32_t else_line = tok_[prev_code_].line;
    const LinePlan& e = out_.lines[else_line];
    if (e.mode == LineMode::kLevel && e.paren_line == Line::kNoLine &&
        e.level == f.level) {
      sample = static_cast<std::int32_t>(out_.else_ifs.size());
      out_.else_ifs.push_back({else_line, tok_[cur_].line});
    }
  }
  if (after_else && style_.else_if_aligned) {
    Put(f.level);
    Begin();
  } else {
    Step();
  }
  PushStatement(Ctx::kIf);
  Top().else_if_sample = sample;
}

bool Reader::Case() {
  Frame& f = Top();
  if (f.ctx == Ctx::kVariant && Depth() > 0) return false;  // nested variants
  // A case among the members of a record, or directly within another variant, opens a variant
  // part; elsewhere it is a statement with an end of its own.
  if ((f.ctx == Ctx::kType && f.record && !f.in_stmt) ||
      (f.ctx == Ctx::kVariant && !f.in_stmt)) {
    Step();
    Frame v = Make(Ctx::kVariant, LineLevel(), cur_);
    v.in_stmt = true;
    Push(v);
    return true;
  }
  Step();
  PushStatement(Ctx::kCase);
  Top().flat = style_.flat_cases;
  return true;
}

// Accepts only the of that ends the head of a case or variant; for others, such as that of "array
// of", it returns false and changes nothing. Clearing in_stmt lets the first label begin an item.
bool Reader::Of() {
  Frame& f = Top();
  if ((f.ctx == Ctx::kCase && f.phase == kHead) ||
      (f.ctx == Ctx::kVariant && f.phase == kHead && f.in_stmt)) {
    PutContinuation();
    f.phase = kBranch;
    f.in_stmt = false;
    return true;
  }
  return false;
}

// Only ifs and loops may be dropped on the way, since no word closes them: in "repeat if a then x
// until b" the if goes. Anything else in between gives false, with the frames untouched.
bool Reader::PopTo(Ctx ctx) {
  std::size_t k = st_.frames.size();
  while (k-- > 1) {
    const Ctx c = st_.frames[k].ctx;
    if (c == ctx) break;
    if (c != Ctx::kIf && c != Ctx::kLoop) return false;
  }
  if (k == 0) return false;
  while (st_.frames.size() - 1 > k) Pop();
  return true;
}

bool Reader::Until() {
  if (!PopTo(Ctx::kRepeat)) return false;
  PutClosing(Top().level, Top().level + 1);
  Pop();
  // After the Pop, so that the condition belongs to a statement of the frame around the repeat,
  // anchored at the line of until.
  Begin();
  return true;
}

bool Reader::TryPart(Phase phase) {
  if (!PopTo(Ctx::kTry)) return false;
  Frame& f = Top();
  PutClosing(f.level, f.level + 1);
  // The try frame stays open for the part that follows, until its end. Else checks this phase,
  // since only an except part can have an else.
  f.phase = phase;
  f.in_stmt = false;
  return true;
}

}  // namespace structured::reader
