// The walk over the tokens, the stack, the placing of lines, conditional
// directives and the tokens of no particular part.
#include "structured/reader.h"

#include <algorithm>

namespace structured::reader {

// Makes one pass over the tokens with a stack of frames for the open nesting. The quiet lines are
// planned first; then Code() reads each code token outside assembler, which may change the stack
// and, when it is the first on its line, replaces that line's plan. Conditional directives save
// and restore the stack instead of placing anything. The result is moved out at the end, so a
// Reader is good for one run.
Reading Reader::Run() {
  PlanQuietLines();
  for (std::uint32_t i = 0; i < tok_.size(); ++i) {
    const Token& t = tok_[i];
    // Tested before the token's kind, so lines that begin with a comment or a directive inside
    // assembler are placed too.
    if (t.first_on_line && Top().ctx == Ctx::kAsm && !IsAsmEnd(i)) {
      // Assembler keeps its offset from the asm line, or goes one level in.
      Plan(t.line, LinePlan::Of(LineMode::kContinue, Top().level, asm_line_));
      // Marks the line as done: an end further along it is then not at a line start, and Put()
      // leaves the plan alone.
      placed_line_ = t.line;
    }
    if (t.kind == TokenKind::kDirective) {
      ConditionalDirective(t.conditional);
      continue;
    }
    if (t.kind == TokenKind::kComment) continue;
    if (Top().ctx == Ctx::kAsm && !IsAsmEnd(i)) continue;
    // True only for the first code token of a line, and not where the line begins inside something
    // opened on an earlier line or lies past the end; the placing methods do nothing without it.
    at_line_start_ = t.line != placed_line_ &&
                     src_.lines[t.line].inside_of == Line::kNoLine &&
                     !src_.lines[t.line].past_end;
    if (t.line != placed_line_) placed_line_ = t.line;
    // Code behind the tail of a token from an earlier line does not move its line, yet a frame may
    // open there. Push() reads these three tables at the frame's anchor line, so they are filled
    // here, once a line.
    if (!at_line_start_ && src_.lines[t.line].inside_of != Line::kNoLine &&
        t.line != logical_line_) {
      line_level_[t.line] =
          Top().in_stmt ? Top().anchor_level : NewLevel(Top());
      line_firsts_[t.line] = Top().in_stmt ? line_firsts_[Top().anchor]
                                           : FirstsAt(Top(), NewLevel(Top()));
      line_cases_[t.line] = Top().in_stmt ? line_cases_[Top().anchor]
                                          : CasesAt(Top(), NewLevel(Top()));
    }
    logical_line_ = t.line;
    Code(i);
    prev_code_ = i;
    have_prev_ = true;
  }
  while (st_.frames.size() > 1) Pop();
  out_.final_level = NewLevel(Top());
  return std::move(out_);
}

// Lines that match no branch here hold code and keep the default plan until the walk places them.
// A comment in front of code on the same line counts as such a line.
void Reader::PlanQuietLines() {
  for (std::uint32_t n = 0; n < src_.lines.size(); ++n) {
    const Line& l = src_.lines[n];
    LinePlan& p = out_.lines[n];
    // Comes first, so a blank line within a longer token is kept as it is and not shifted with the
    // token.
    if (l.past_end || l.blank()) {
      p.mode = LineMode::kKeep;
    } else if (l.inside_of != Line::kNoLine) {
      p = LinePlan::Of(LineMode::kShift, 0, l.inside_of);
    } else if (l.first_token != Line::kNoToken &&
               !IsCode(tok_[l.first_token]) && !HasCodeOnLine(l.first_token)) {
      p.mode = LineMode::kComment;
      // The level is left open, to follow the next line; PutClosing() later fills it in for
      // comments that end a block.
      p.level = LinePlan::kWithNext;
    } else if (l.first_token == Line::kNoToken) {
      p.mode = LineMode::kKeep;
    }
  }
  // Has to follow the loop, as it knows a directive alone on its line by the kComment mode set
  // there.
  PlanConditionalLines();
}

void Reader::PlanConditionalLines() {
  // An {$ELSE} or {$ENDIF} alone on its line goes where its {$IF} went; the
  // directives of a conditional that holds no code, one level in from it.
  struct Open {
    std::uint32_t line;       // of the {$IF}, kNoLine unless alone on it
    std::size_t first_inner;  // into inner
  };
  std::vector<Open> opened;
  std::vector<std::uint32_t> inner;  // the directive lines inside the open ones
  // Code inside a conditional is inside every one around it: the open ones
  // below this count hold code, those above it directives only (a count, so
  // that deep nesting costs no pass over them all at each token).
  std::size_t holding_code = 0;
  for (std::uint32_t i = 0; i < tok_.size(); ++i) {
    const Token& t = tok_[i];
    if (IsCode(t)) {
      holding_code = opened.size();
      continue;
    }
    if (t.kind != TokenKind::kDirective) continue;
    const bool alone =
        t.first_on_line && out_.lines[t.line].mode == LineMode::kComment;
    const structured::Conditional c = t.conditional;
    // A nested {$IF} is added before its own entry is opened, so it counts as content of the
    // conditional around it and not of itself.
    if (alone && !opened.empty() &&
        (c == structured::Conditional::kNone ||
         c == structured::Conditional::kIf))
      inner.push_back(t.line);
    if (c == structured::Conditional::kIf) {
      opened.push_back({alone ? t.line : Line::kNoLine, inner.size()});
      continue;
    }
    // An {$ELSE} or {$ENDIF} without an open {$IF} is passed over, so opened.back() below has an
    // element.
    if (c == structured::Conditional::kNone || opened.empty()) continue;
    if (alone) out_.lines[t.line].conditional_line = opened.back().line;
    if (c != structured::Conditional::kEnd) continue;
    const Open o = opened.back();
    opened.pop_back();
    // After the pop, opened.size() is the index of the conditional just closed. With two open and
    // code only in front of the inner {$IF}, holding_code is 1: the inner one gives 1 <= 1,
    // directives only; the outer one gives 1 <= 0, holds code.
    const bool directives_only = holding_code <= opened.size();
    // The count may not exceed the open ones, or a later conditional at the same depth would seem
    // to hold this one's code.
    holding_code = std::min(holding_code, opened.size());
    if (o.line != Line::kNoLine && directives_only) {
      for (std::size_t k = o.first_inner; k < inner.size(); ++k) {
        LinePlan& p = out_.lines[inner[k]];
        // Only the innermost conditional places a line.
        if (p.conditional_line == Line::kNoLine) {
          p.conditional_line = o.line;
          p.in_branch = true;
        }
      }
    }
    // Drops what stood inside the closed conditional but keeps its own {$IF} line, which lies just
    // before first_inner and belongs to the outer one.
    inner.resize(o.first_inner);
  }
}

// Looks from token i to the end of its line only, so the caller passes the line's first token.
bool Reader::HasCodeOnLine(std::uint32_t i) const {
  const std::uint32_t line = tok_[i].line;
  for (; i < tok_.size() && tok_[i].line == line; ++i)
    if (IsCode(tok_[i])) return true;
  return false;
}

// Counts down from the top, k = 0 being the top frame; null where the stack is not that deep.
Frame* Reader::Below(std::size_t k) {
  return st_.frames.size() > k ? &st_.frames[st_.frames.size() - 1 - k]
                               : nullptr;
}

// Returns false and leaves the stack as it was when it is full. Level, anchor and context must be
// set in f; the parenthesis base and the inherited counts are filled in here, while Top() is still
// the frame around it.
bool Reader::Push(Frame f) {
  if (st_.frames.size() >= kMaxFrames) return false;
  // Parentheses open around the new frame stay in the list but no longer count, so Depth() starts
  // at 0 inside it.
  f.paren_base = static_cast<std::uint32_t>(st_.parens.size());
  // Its first levels, and the levels case labels give, are those of the
  // line it opens on where it takes that line's level, else those of its
  // level in the frame it opens in: no line has more of them than levels.
  const bool line_level = line_level_[f.anchor] == f.level;
  f.firsts = line_level ? line_firsts_[f.anchor] : FirstsAt(Top(), f.level);
  f.cases = line_level ? line_cases_[f.anchor] : CasesAt(Top(), f.level);
  st_.frames.push_back(f);
  return true;
}

// The bottom frame stays, so Top() always has something to return.
void Reader::Pop() {
  if (st_.frames.size() <= 1) return;
  // A copy, since pop_back() destroys the frame whose fields are read afterwards.
  const Frame f = Top();
  // Discards parentheses the frame left open. The min keeps resize() from growing a shorter list
  // with zero entries.
  st_.parens.resize(std::min<std::size_t>(st_.parens.size(), f.paren_base));
  st_.frames.pop_back();
  // While learning, a named routine whose frame goes without routine_body set is marked by its
  // header token. The vector belongs to the caller and outlives this reader.
  if (f.ctx == Ctx::kRoutine && !f.anonymous && learning_ && !f.routine_body)
    bodyless_[f.header_token] = true;
}

// Starts a frame whose statement under way is the one at token i. Its firsts, cases and paren_base
// hold defaults until Push() sets them.
Frame Reader::Make(Ctx ctx, std::int32_t level, std::uint32_t i) const {
  Frame f;
  f.ctx = ctx;
  f.level = level;
  f.anchor = tok_[i].line;
  f.anchor_level = level;
  f.stmt_first = i;
  return f;
}

// The subtraction is unsigned, so the list must not shrink below the top frame's base; closers and
// ';' respect that.
std::uint32_t Reader::Depth() const {
  return static_cast<std::uint32_t>(st_.parens.size()) - Top().paren_base;
}

// For a case at level 1, labels go to 2 and the statements behind them to 3; with flat labels
// these are 1 and 2.
std::int32_t Reader::NewLevel(const Frame& f) const {
  switch (f.ctx) {
    case Ctx::kFile:
      return 0;
    case Ctx::kCase:
      // If the else stands with the labels, its statements go two levels in: for a case at 1, the
      // else is at 2 and they are at 3. Otherwise they are at 2.
      if (f.phase == kElseBranch)
        return f.level + (CaseElseWithLabels(f) ? 2 : 1);
      return f.level + (f.phase == kArm ? 2 : 1) - (f.flat ? 1 : 0);
    case Ctx::kTry:
      return f.level + (f.phase == kElseBranch ? 2 : 1);
    case Ctx::kBlock:
      return f.level + (f.flat ? 0 : 1);
    default:
      return f.level + 1;
  }
}

// A line no deeper than the frame has the frame's own counts. A deeper one adds at most one step,
// as a frame is a section, a type or a routine's body, not two of these.
FirstLevels Reader::FirstsAt(const Frame& f, std::int32_t level) {
  FirstLevels firsts = f.firsts;
  if (level <= f.level) return firsts;
  if (f.ctx == Ctx::kSection) ++firsts.items;
  if (f.ctx == Ctx::kType) ++firsts.members;
  if (f.ctx == Ctx::kBlock && f.routine_body) ++firsts.body;
  return firsts;
}

// Places the current line at level if the current token begins it, and collects samples of how the
// source lays out its lines. The first call for a line wins, since it clears at_line_start_.
void Reader::Put(std::int32_t level) {
  if (!at_line_start_) return;
  const std::uint32_t line = tok_[cur_].line;
  Frame& f = Top();
  LinePlan plan = LinePlan::Of(LineMode::kLevel, level, 0);
  plan.firsts = FirstsAt(f, level);
  Plan(line, plan);
  // Kept apart from the plan for frames that open on this line later.
  line_level_[line] = level;
  line_firsts_[line] = plan.firsts;
  line_cases_[line] = CasesAt(f, level);
  at_line_start_ = false;
  if (f.ctx == Ctx::kIf && f.phase == kBranch && f.else_if_sample >= 0 &&
      level > f.level) {
    ElseIfSample& e = out_.else_ifs[static_cast<std::size_t>(f.else_if_sample)];
    if (e.branch_line == Line::kNoLine) e.branch_line = line;
  }
  if (f.ctx == Ctx::kCase && f.phase == kArm && f.case_sample >= 0) {
    CaseSample& c = out_.cases[static_cast<std::size_t>(f.case_sample)];
    const LinePlan& label = out_.lines[f.anchor];
    if (c.arm_line == Line::kNoLine && f.anchor < line &&
        label.mode == LineMode::kLevel && label.paren_line == Line::kNoLine &&
        level == label.level + 1) {
      c.arm_label_line = f.anchor;
      c.arm_line = line;
    }
  }
  if (level <= f.level || f.stepped) return;
  // Set before the checks, so only the first inner line is considered, even when it turns out to
  // be no usable sample.
  f.stepped = true;
  const LinePlan& outer = out_.lines[f.anchor];
  // The case must begin its own line and its first label stand exactly one level in, so that the
  // two lines' indents can be compared. Flat labels have returned above.
  if (f.ctx == Ctx::kCase && f.phase == kBranch &&
      tok_[f.stmt_first].first_on_line && outer.mode == LineMode::kLevel &&
      outer.paren_line == Line::kNoLine && outer.level == f.level &&
      level == f.level + 1) {
    // The size before push_back is the index of the new sample; later arms find it through the
    // frame.
    f.case_sample = static_cast<std::int32_t>(out_.cases.size());
    CaseSample c{f.anchor, line};
    c.cases_around = f.cases;
    out_.cases.push_back(c);
  }
  // The first inner line of a section, body or type under its own line.
  FirstLevel kind = FirstLevel::kNone;
  if (f.ctx == Ctx::kSection) kind = FirstLevel::kItems;
  if (f.ctx == Ctx::kType) kind = FirstLevel::kMembers;
  if (f.ctx == Ctx::kBlock && f.routine_body) kind = FirstLevel::kBody;
  // Each once, though the branches of a conditional read it again.
  if (kind != FirstLevel::kNone && level == f.level + 1 && f.anchor < line &&
      outer.mode == LineMode::kLevel && outer.paren_line == Line::kNoLine &&
      outer.level == f.level && f.align_token == ~std::uint32_t{0} &&
      (out_.steps.empty() || out_.steps.back().outer_line < f.anchor))
    out_.steps.push_back({kind, f.anchor, line});
}

// The block's frame must still be on top, since the comments take their first levels from it, and
// Put() comes last because it ends the line start tested here.
void Reader::PutClosing(std::int32_t level, std::int32_t body) {
  if (at_line_start_) {
    // The comments right in front of the keyword end the block's body.
    for (std::uint32_t n = tok_[cur_].line; n-- > 0;) {
      LinePlan& p = out_.lines[n];
      const Line& l = src_.lines[n];
      // Blank lines and the later lines of a long comment are stepped over, so the first line of
      // that comment is reached.
      if (p.mode == LineMode::kShift || l.blank()) continue;
      // A line of code or a directive ends the search. PlanQuietLines() gives kComment only to
      // lines that have a first token, so the index is valid.
      if (p.mode != LineMode::kComment ||
          tok_[l.first_token].kind != TokenKind::kComment)
        break;
      p.level = body;
      p.firsts = FirstsAt(Top(), body);
    }
  }
  Put(level);
}

// Places a line that goes on with the statement under way. The plain result is a continuation of
// the anchor line; the first case that fits may instead tie it to a column of another line,
// counted from that line's first text. The order matters: a closing parenthesis must be tried
// before the general case for open ones.
void Reader::PutContinuation() {
  if (!at_line_start_) return;
  const Frame& f = Top();
  const std::uint32_t line = tok_[cur_].line;
  LinePlan p = LinePlan::Of(LineMode::kContinue, f.anchor_level, f.anchor);
  const Token& t = tok_[cur_];
  if (Depth() > 0 && (IsSym(t, ')') || IsSym(t, ']'))) {
    // A closing parenthesis under the line of one that ends its line.
    const std::uint32_t open = st_.parens.back();
    const std::uint32_t next = NextCode(open);
    const Line& ol = src_.lines[tok_[open].line];
    // Only an opener with nothing behind it on its line draws the closer under it. After "Foo(a,"
    // the closer keeps the plain continuation.
    if (next < tok_.size() && tok_[next].line != tok_[open].line &&
        ol.inside_of == Line::kNoLine) {
      p.paren_line = tok_[open].line;
      p.paren_column = 0;
    }
  } else if (Depth() == 0 && have_prev_ && IsSym(tok_[prev_code_], ',') &&
             DeclContext(f.ctx)) {
    // The next names of a list of declarations, under the names before.
    const Line& pl = src_.lines[tok_[prev_code_].line];
    const std::uint32_t first = pl.first_token;
    // The line before must begin with a plain name. After "var A," the names do not go under the
    // var.
    if (pl.inside_of == Line::kNoLine && first != Line::kNoToken &&
        tok_[first].kind == TokenKind::kWord && tok_[first].kw == Kw::kNone) {
      p.paren_line = tok_[prev_code_].line;
      p.paren_column = 0;
    }
  } else if (Depth() == 0 && f.ctx == Ctx::kCase && f.phase == kBranch &&
             have_prev_ && IsSym(tok_[prev_code_], ',')) {
    // The labels of a case on the next line, under those before.
    if (src_.lines[tok_[prev_code_].line].inside_of == Line::kNoLine) {
      p.paren_line = tok_[prev_code_].line;
      p.paren_column = 0;
    }
  } else if (Depth() == 0 && LeadsOnCondition(f, t)) {
    // then, do, and, or at the head of a line: under the statement's keyword.
    if (src_.lines[f.anchor].inside_of == Line::kNoLine) {
      p.paren_line = f.anchor;
      p.paren_column = 0;
    }
  } else if (Depth() == 0 && InCondition(f)) {
    // The condition of an if, while or until goes on under its first token.
    const std::uint32_t first = NextCode(f.stmt_first);
    const Line& al = src_.lines[f.anchor];
    if (first < cur_ && tok_[first].line == f.anchor &&
        al.inside_of == Line::kNoLine) {
      p.paren_line = f.anchor;
      p.paren_column = tok_[first].begin - al.ws_end;
    }
  } else if (Depth() > 0) {
    // Under the token behind an open parenthesis; one that a statement or a
    // routine's header opened on its first line leaves its lines one level in.
    const std::uint32_t open = st_.parens.back();
    const std::uint32_t next = NextCode(open);
    const bool declaration =
        DeclContext(f.ctx) && f.ctx != Ctx::kFile && !f.header;
    if (next < tok_.size() && tok_[next].line == tok_[open].line &&
        tok_[open].line != line &&
        (declaration || tok_[open].line != f.anchor)) {
      const Line& pl = src_.lines[tok_[open].line];
      if (pl.inside_of == Line::kNoLine) {
        p.paren_line = tok_[open].line;
        // With "    Bar(a," the text begins at 4 and a at 8, so the next argument stands 4 columns
        // in from Bar.
        p.paren_column = tok_[next].begin - pl.ws_end;
      }
    }
  }
  Plan(line, p);
  // Recorded with the level of the statement, not one deeper, so a block that opens on a
  // continuation line counts its levels from the statement.
  line_level_[line] = f.anchor_level;
  line_firsts_[line] = line_firsts_[f.anchor];
  line_cases_[line] = line_cases_[f.anchor];
  at_line_start_ = false;
}

// Loops made by for, with and on share the frame kind with while, so the keyword itself is
// checked. An until has no frame of its own and is known by the statement's first token.
bool Reader::InCondition(const Frame& f) const {
  const Kw head = tok_[f.stmt_first].kw;
  if (f.ctx == Ctx::kIf || f.ctx == Ctx::kLoop)
    return f.phase == kHead && (head == Kw::kIf || head == Kw::kWhile);
  return f.in_stmt && head == Kw::kUntil;
}

bool Reader::LeadsOnCondition(const Frame& f, const Token& t) const {
  if (t.kind != TokenKind::kWord || t.escaped) return false;
  if (t.kw == Kw::kThen) return f.ctx == Ctx::kIf && f.phase == kHead;
  if (t.kw == Kw::kDo) return f.ctx == Ctx::kLoop && f.phase == kHead;
  return (t.kw == Kw::kAnd || t.kw == Kw::kOr) && InCondition(f);
}

// Gives tok_.size() when no code follows; callers must compare before they index.
std::uint32_t Reader::NextCode(std::uint32_t i) const {
  for (++i; i < tok_.size(); ++i)
    if (IsCode(tok_[i])) return i;
  return static_cast<std::uint32_t>(tok_.size());
}

bool Reader::NextIs(std::uint32_t i, Kw kw) const {
  const std::uint32_t n = NextCode(i);
  return n < tok_.size() && tok_[n].kind == TokenKind::kWord &&
         tok_[n].kw == kw && !tok_[n].escaped;
}

bool Reader::NextIsSym(std::uint32_t i, char c) const {
  const std::uint32_t n = NextCode(i);
  return n < tok_.size() && IsSym(tok_[n], c);
}

bool Reader::PrevIs(Kw kw) const {
  return have_prev_ && tok_[prev_code_].kind == TokenKind::kWord &&
         tok_[prev_code_].kw == kw && !tok_[prev_code_].escaped;
}

// Round and square brackets count alike. From the first token of "(a[1])" the depth runs 1, 2, 1,
// 0 and the index behind the last one is returned; if nothing closes, the end of the tokens.
std::uint32_t Reader::SkipParens(std::uint32_t i) const {
  int depth = 0;
  for (; i < tok_.size(); ++i) {
    const Token& t = tok_[i];
    if (IsSym(t, '(') || IsSym(t, '[')) ++depth;
    if ((IsSym(t, ')') || IsSym(t, ']')) && --depth <= 0) return i + 1;
  }
  return i;
}

// An end straight behind '@' or '.' is a name within the assembler text and does not close it.
bool Reader::IsAsmEnd(std::uint32_t i) const {
  const Token& t = tok_[i];
  return t.kind == TokenKind::kWord && t.kw == Kw::kEnd && !t.escaped &&
         (i == 0 || !(IsSym(tok_[i - 1], '@') || IsSym(tok_[i - 1], '.')));
}

// Each branch is read from the stack as it was at the {$IF}, and the code behind the {$ENDIF} goes
// on from the end of the first branch. A begin in both branches thus opens one block, for the one
// end that follows.
void Reader::ConditionalDirective(structured::Conditional c) {
  switch (c) {
    case structured::Conditional::kNone:
      return;
    case structured::Conditional::kIf:
      if (conditionals_.size() < kMaxConditionals) {
        conditionals_.push_back({st_, std::nullopt});
      } else {
        // Counted so that the matching {$ENDIF}s pair up: at 66 deep, 64 states are saved and the
        // first two ends only lower the count.
        ++ignored_conditionals_;
      }
      return;
    case structured::Conditional::kElse:
    case structured::Conditional::kElseIf:
      if (ignored_conditionals_ > 0 || conditionals_.empty()) return;
      // Later branches must not replace it, so it is stored at the first {$ELSE} or {$ELSEIF}
      // only.
      if (!conditionals_.back().first_branch)
        conditionals_.back().first_branch = st_;
      // Copied, not moved, as another branch may need the same state.
      st_ = conditionals_.back().at_if;
      return;
    case structured::Conditional::kEnd:
      if (ignored_conditionals_ > 0) {
        --ignored_conditionals_;
        return;
      }
      if (conditionals_.empty()) return;
      // Without an else there is nothing to restore, and the stack stays as the only branch left
      // it.
      if (conditionals_.back().first_branch)
        st_ = *conditionals_.back().first_branch;
      conditionals_.pop_back();
      return;
  }
}

// A type's frame goes on the stack after its token is read, so that token is still placed by the
// frame around it.
void Reader::Code(std::uint32_t i) {
  ReadCode(i);
  if (i == type_push_at_) PushPendingType();
}

void Reader::ReadCode(std::uint32_t i) {
  cur_ = i;
  const Token& t = tok_[i];
  if (t.kind == TokenKind::kWord) {
    // Behind a dot a word is a member's name, even if it is spelled like a keyword.
    const bool after_dot = PrevIsSym('.') && !t.escaped;
    if (AlwaysReserved(t.kw) && !t.escaped && !after_dot) Reserve();
    // When Word() declines, the word goes through Step() like any other token, though it may
    // already be marked reserved.
    if (!t.escaped && !after_dot && Word(t.kw)) return;
    Step();
    return;
  }
  if (t.kind == TokenKind::kSymbol) {
    Symbol(t);
    return;
  }
  Step();
}

bool Reader::Word(Kw kw) {
  Frame& f = Top();
  switch (kw) {
    case Kw::kEnd:
      return End();
    case Kw::kBegin:
      return BlockStart(Ctx::kBlock);
    case Kw::kAsm:
      return BlockStart(Ctx::kAsm);
    case Kw::kIf:
      If();
      return true;
    case Kw::kWhile:
    case Kw::kFor:
    case Kw::kWith:
      if (!StatementContext(f.ctx)) return false;
      Step();
      PushStatement(Ctx::kLoop);
      return true;
    case Kw::kOn:
      // Only at the start of a statement in an except part is this a keyword; elsewhere it can be
      // a name.
      if (f.ctx != Ctx::kTry || f.phase != kExceptPart || f.in_stmt)
        return false;
      Reserve();
      Step();
      PushStatement(Ctx::kLoop);
      return true;
    case Kw::kThen:
      if (f.ctx != Ctx::kIf || f.phase != kHead) return false;
      // Must come before the phase changes, as LeadsOnCondition() puts a leading then under its if
      // only while the phase is kHead.
      PutContinuation();
      f.phase = kBranch;
      f.in_stmt = false;
      return true;
    case Kw::kDo:
      if (f.ctx != Ctx::kLoop || f.phase != kHead) return false;
      PutContinuation();
      f.phase = kBranch;
      f.in_stmt = false;
      return true;
    case Kw::kElse:
      return Else();
    case Kw::kOtherwise:
      // Taken only where a new label could begin or behind an arm; within a selector or a label
      // begun it is an ordinary word.
      if (f.ctx != Ctx::kCase || f.phase < kBranch ||
          (f.phase == kBranch && f.in_stmt))
        return false;
      Reserve();
      return Else();
    case Kw::kCase:
      return Case();
    case Kw::kOf:
      return Of();
    case Kw::kRepeat:
      Step();
      PushStatement(Ctx::kRepeat);
      // Asks for Top() again, since f was taken before the push and names the frame around the new
      // one.
      Top().in_stmt = false;
      return true;
    case Kw::kTry:
      Step();
      PushStatement(Ctx::kTry);
      Top().in_stmt = false;
      return true;
    case Kw::kUntil:
      return Until();
    case Kw::kExcept:
    case Kw::kFinally:
      return TryPart(kw == Kw::kExcept ? kExceptPart : kFinallyPart);
    case Kw::kInterface:
      // Within an item, as in "IFoo = interface", it begins a type; otherwise it heads a part of
      // the unit.
      if (f.in_stmt) return TypeBody(false);
      [[fallthrough]];
    case Kw::kImplementation:
      ToFile();
      Put(0);
      Top().interface_part = kw == Kw::kInterface;
      return true;
    case Kw::kInitialization:
    case Kw::kFinalization:
      ToFile();
      Put(0);
      Top().interface_part = false;
      {
        // The part acts as a block at level 0 without a begin, so its statements stand at level 1.
        Frame b = Make(Ctx::kBlock, 0, cur_);
        Push(b);
      }
      return true;
    case Kw::kClass:
      return Class();
    case Kw::kObjcClass:
      if (!f.in_stmt || !PrevIsSym('=')) return false;
      return TypeBody(false);
    case Kw::kRecord:
    case Kw::kDispinterface:
      if (!f.in_stmt) return false;
      return TypeBody(kw == Kw::kRecord);
    case Kw::kObject:
      // In "procedure of object" the word is reserved but opens no members, so it is read on as a
      // plain token.
      if (PrevIs(Kw::kOf)) {
        Reserve();
        return false;
      }
      if (!f.in_stmt || !(PrevIsSym('=') || PrevIs(Kw::kPacked))) return false;
      Reserve();
      return TypeBody(false);
    case Kw::kOut:
      // A modifier only at the head of a parameter, behind '(' or ';'; elsewhere it may be a name.
      if (Depth() > 0 && (PrevIsSym('(') || PrevIsSym(';'))) Reserve();
      return false;
    case Kw::kProperty:
      if (!f.in_stmt && InTypeBody()) {
        Reserve();
        PopSectionsInType();
        Step();
        return true;
      }
      if (f.in_stmt && PrevIs(Kw::kClass)) Reserve();
      return false;
    case Kw::kDirective:
      // final var, final class var: a section of a type's members begins.
      if (f.in_stmt || !InTypeBody() || !IsFinal(src_.TextOf(tok_[cur_])) ||
          !(NextIs(cur_, Kw::kVar) || NextIs(cur_, Kw::kClass)))
        return false;
      PopSectionsInType();
      Step();
      return true;
    case Kw::kGeneric:
      if (!f.in_stmt && DeclContext(f.ctx)) Reserve();
      return false;
    case Kw::kPackage:
      if (!f.in_stmt && f.ctx == Ctx::kFile) Reserve();
      return false;
    case Kw::kOperator:
      if (!(DeclContext(f.ctx) && (!f.in_stmt || PrevIs(Kw::kClass))))
        return false;
      Reserve();
      return Header();
    case Kw::kProcedure:
    case Kw::kFunction:
    case Kw::kConstructor:
    case Kw::kDestructor:
      return Header();
    case Kw::kPrivate:
    case Kw::kProtected:
    case Kw::kPublic:
    case Kw::kPublished:
    case Kw::kAutomated:
    case Kw::kStrict:
      return Visibility();
    case Kw::kOptional:
      // optional, required: the sections of an Objective-C protocol.
      if (!AloneOnLine(cur_)) return false;
      return Visibility();
    default:
      if (IsSectionWord(kw)) return Section(kw);
      return false;
  }
}

void Reader::Symbol(const Token& t) {
  Frame& f = Top();
  // Symbols of two characters skip the switch, so their first character is not mistaken for a
  // single one.
  if (t.c1 == '\0') {
    switch (t.c0) {
      case ';':
        return Semicolon();
      case '(':
      case '[':
        // Placed before it is pushed, so a parenthesis that begins a line is not aligned as if it
        // stood inside itself.
        Step();
        if (st_.parens.size() < kMaxParens) st_.parens.push_back(cur_);
        return;
      case ')':
      case ']':
        if (f.in_stmt)
          PutContinuation();
        else
          Step();
        // Popped after the placing, which needs the matching opener at the back of the list. The
        // test covers closers with no opener, among them those whose opener was dropped at the
        // limit.
        if (Depth() > 0) st_.parens.pop_back();
        // An attribute in front of a declaration is an item of its own.
        if (Depth() == 0 && t.c0 == ']' && DeclContext(f.ctx) &&
            IsSym(tok_[f.stmt_first], '['))
          f.in_stmt = false;
        return;
      case ':':
        Step();
        // A colon within parentheses belongs to a parameter or an argument and ends no label.
        if (Depth() > 0) return;
        if (f.ctx == Ctx::kCase && f.phase == kBranch) {
          // The label is complete; the next token begins a statement of its own, one level deeper
          // than the label.
          f.phase = kArm;
          f.in_stmt = false;
        } else if (StatementContext(f.ctx) && f.ctx != Ctx::kFile &&
                   have_prev_ && prev_code_ == f.stmt_first &&
                   (tok_[prev_code_].kind == TokenKind::kWord ||
                    tok_[prev_code_].kind == TokenKind::kNumber)) {
          f.in_stmt = false;  // a label
        }
        return;
      default:
        break;
    }
  }
  Step();
}

void Reader::Semicolon() {
  Frame& f = Top();
  if (f.in_stmt)
    PutContinuation();
  else
    Put(NewLevel(f));
  if (Depth() > 0) {
    if (DeclContext(f.ctx) || f.ctx == Ctx::kRoutine)
      return;  // parameters, fields
    // Outside declarations a ';' cannot stand in parentheses, so those still open are given up and
    // do not upset the statements that follow.
    st_.parens.resize(f.paren_base);
  }
  if (cur_ == pending_header_end_) {
    FinishHeader();
    return;
  }
  if (f.header) {
    HeaderEnd();
    return;
  }
  // A ';' in front of the pending end of a header still belongs to that header and completes no
  // statement.
  if (pending_header_end_ != kNoPending && cur_ < pending_header_end_) return;
  // The statements that the ';' completes.
  while (st_.frames.size() > 1) {
    Frame& g = Top();
    // One ';' ends the whole chain: in "if a then while b do x;" the loop's frame goes first, then
    // the if's.
    if (g.ctx == Ctx::kIf || g.ctx == Ctx::kLoop) {
      Pop();
      continue;
    }
    // The arm is over, so what follows is read as the next label.
    if (g.ctx == Ctx::kCase && g.phase == kArm) g.phase = kBranch;
    if (g.ctx == Ctx::kRoutine && g.anonymous) break;
    break;
  }
  Top().in_stmt = false;
}

}  // namespace structured::reader
