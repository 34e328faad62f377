#include "structured/indenter.h"

#include <algorithm>
#include <optional>

namespace structured {

namespace {

// Deeper nesting is read as if it went no deeper: nothing overflows.
constexpr std::size_t kMaxFrames = 256;
constexpr std::size_t kMaxParens = 256;
constexpr std::size_t kMaxConditionals = 64;

enum class Ctx : std::uint8_t {
  kFile,     // the file's top: declarations and statements alike
  kSection,  // the items of a uses, type, const, var ... section
  kRoutine,  // a routine's declarations, in front of its body
  kBlock,    // begin ... end, initialization ... end
  kAsm,
  kRepeat,
  kTry,
  kCase,
  kIf,
  kLoop,     // while, for, with, on: the statement behind do
  kType,     // the members of a class, object, interface or record
  kVariant,  // the variants of a record's case
};

enum Phase : std::uint8_t {
  kHead = 0,     // kIf: condition; kLoop: in front of do; kCase: selector
  kBranch = 1,   // kIf: then; kLoop: body; kCase: a label
  kElseBranch = 2,
  kArm = 3,      // kCase: the statement behind a label
  kExceptPart = 4,
  kFinallyPart = 5,
};

struct Frame {
  Ctx ctx = Ctx::kFile;
  std::uint8_t phase = 0;
  bool in_stmt = false;       // a statement or item of this frame is under way
  bool header = false;        // ... and it is a routine's header
  bool routine_body = false;  // kBlock, kAsm: the body of the kRoutine below
  bool anonymous = false;     // kRoutine: an anonymous method's
  bool record = false;        // kType: a record (which may have variants)
  bool interface_part = false;  // kFile: between interface and implementation
  bool flat = false;          // kBlock: its statements at its own level
  std::int32_t sample = -1;   // kBlock: its BeginSample, until its first statement
  std::int32_t level = 0;
  std::uint32_t anchor = 0;        // the line the statement under way began on
  std::int32_t anchor_level = 0;   // its level
  std::uint32_t stmt_first = 0;    // its first token
  std::uint32_t header_token = 0;  // kRoutine: the first token of its header
  std::uint32_t stmt_header = 0;   // the first token of the header under way
  std::uint32_t paren_base = 0;
};

struct State {
  std::vector<Frame> frames;
  std::vector<std::uint32_t> parens;  // the tokens of the open parentheses
};

struct Conditional {
  State at_if;
  std::optional<State> first_branch;
};

bool IsSym(const Token& t, char c) {
  return t.kind == TokenKind::kSymbol && t.c0 == c && t.c1 == '\0';
}

bool IsCode(const Token& t) {
  return t.kind != TokenKind::kComment && t.kind != TokenKind::kDirective;
}

class Reader {
 public:
  Reader(const Source& source, BlockStyle style,
         std::vector<bool>& bodyless, bool learning)
      : src_(source),
        tok_(source.tokens),
        style_(style),
        bodyless_(bodyless),
        learning_(learning) {
    out_.lines.resize(source.lines.size());
    out_.reserved.assign(tok_.size(), false);
    line_level_.assign(source.lines.size(), 0);
    st_.frames.push_back(Frame{});
    st_.frames.reserve(64);
  }

  Reading Run() {
    PlanQuietLines();
    for (std::uint32_t i = 0; i < tok_.size(); ++i) {
      const Token& t = tok_[i];
      if (t.first_on_line && Top().ctx == Ctx::kAsm && !IsAsmEnd(i)) {
        // Assembler keeps its offset from the asm line, or goes one level in.
        Plan(t.line, {LineMode::kContinue, Top().level, asm_line_});
        placed_line_ = t.line;
      }
      if (t.kind == TokenKind::kDirective) {
        ConditionalDirective(t.conditional);
        continue;
      }
      if (t.kind == TokenKind::kComment) continue;
      if (Top().ctx == Ctx::kAsm && !IsAsmEnd(i)) continue;
      at_line_start_ = t.line != placed_line_ &&
                       src_.lines[t.line].inside_of == Line::kNoLine &&
                       !src_.lines[t.line].past_end;
      if (t.line != placed_line_) placed_line_ = t.line;
      if (!at_line_start_ && src_.lines[t.line].inside_of != Line::kNoLine &&
          t.line != logical_line_) {
        line_level_[t.line] = Top().in_stmt ? Top().anchor_level : NewLevel(Top());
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

 private:
  // ---- the lines no token places ----

  void PlanQuietLines() {
    for (std::uint32_t n = 0; n < src_.lines.size(); ++n) {
      const Line& l = src_.lines[n];
      LinePlan& p = out_.lines[n];
      if (l.past_end || l.blank()) {
        p.mode = LineMode::kKeep;
      } else if (l.inside_of != Line::kNoLine) {
        p = {LineMode::kShift, 0, l.inside_of};
      } else if (l.first_token != Line::kNoToken && !IsCode(tok_[l.first_token]) &&
                 !HasCodeOnLine(l.first_token)) {
        p.mode = LineMode::kComment;
      } else if (l.first_token == Line::kNoToken) {
        p.mode = LineMode::kKeep;
      }
    }
  }

  bool HasCodeOnLine(std::uint32_t i) const {
    const std::uint32_t line = tok_[i].line;
    for (; i < tok_.size() && tok_[i].line == line; ++i)
      if (IsCode(tok_[i])) return true;
    return false;
  }

  void Plan(std::uint32_t line, LinePlan plan) { out_.lines[line] = plan; }

  // ---- the stack ----

  Frame& Top() { return st_.frames.back(); }
  const Frame& Top() const { return st_.frames.back(); }

  Frame* Below(std::size_t k) {
    return st_.frames.size() > k ? &st_.frames[st_.frames.size() - 1 - k] : nullptr;
  }

  bool Push(Frame f) {
    if (st_.frames.size() >= kMaxFrames) return false;
    f.paren_base = static_cast<std::uint32_t>(st_.parens.size());
    st_.frames.push_back(f);
    return true;
  }

  void Pop() {
    if (st_.frames.size() <= 1) return;
    const Frame f = Top();
    st_.parens.resize(std::min<std::size_t>(st_.parens.size(), f.paren_base));
    st_.frames.pop_back();
    if (f.ctx == Ctx::kRoutine && !f.anonymous && learning_ && !f.routine_body)
      bodyless_[f.header_token] = true;
  }

  Frame Make(Ctx ctx, std::int32_t level, std::uint32_t i) const {
    Frame f;
    f.ctx = ctx;
    f.level = level;
    f.anchor = tok_[i].line;
    f.anchor_level = level;
    f.stmt_first = i;
    return f;
  }

  std::uint32_t Depth() const {
    return static_cast<std::uint32_t>(st_.parens.size()) - Top().paren_base;
  }

  // ---- placing lines ----

  static bool SingleStatement(const Frame& f) {
    return ((f.ctx == Ctx::kIf || f.ctx == Ctx::kLoop) && f.phase != kHead) ||
           (f.ctx == Ctx::kCase && f.phase == kArm);
  }

  // The level of a statement or item that begins a line in f.
  static std::int32_t NewLevel(const Frame& f) {
    switch (f.ctx) {
      case Ctx::kFile: return 0;
      case Ctx::kCase: return f.level + (f.phase == kArm ? 2 : 1);
      case Ctx::kTry: return f.level + (f.phase == kElseBranch ? 2 : 1);
      case Ctx::kBlock: return f.level + (f.flat ? 0 : 1);
      default: return f.level + 1;
    }
  }

  void Put(std::int32_t level) {
    if (!at_line_start_) return;
    const std::uint32_t line = tok_[cur_].line;

    Plan(line, {LineMode::kLevel, level, 0});
    line_level_[line] = level;
    at_line_start_ = false;
  }

  void PutContinuation() {
    if (!at_line_start_) return;
    const Frame& f = Top();
    const std::uint32_t line = tok_[cur_].line;
    LinePlan p{LineMode::kContinue, f.anchor_level, f.anchor};
    const Token& t = tok_[cur_];
    if (Depth() > 0 && (IsSym(t, ')') || IsSym(t, ']'))) {
      // A closing parenthesis under the line of one that ends its line.
      const std::uint32_t open = st_.parens.back();
      const std::uint32_t next = NextCode(open);
      const Line& ol = src_.lines[tok_[open].line];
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
      if (pl.inside_of == Line::kNoLine && first != Line::kNoToken &&
          tok_[first].kind == TokenKind::kWord && tok_[first].kw == Kw::kNone) {
        p.paren_line = tok_[prev_code_].line;
        p.paren_column = 0;
      }
    } else if (Depth() > 0) {
      const std::uint32_t open = st_.parens.back();
      const std::uint32_t next = NextCode(open);
      if (next < tok_.size() && tok_[next].line == tok_[open].line &&
          tok_[open].line != line) {
        const Line& pl = src_.lines[tok_[open].line];
        if (pl.inside_of == Line::kNoLine) {
          p.paren_line = tok_[open].line;
          p.paren_column = tok_[next].begin - pl.ws_end;
        }
      }
    }
    Plan(line, p);
    line_level_[line] = f.anchor_level;
    at_line_start_ = false;
  }

  // The token i begins a statement or item of the top frame, or goes on
  // with the one under way.
  void Step() {
    Frame& f = Top();
    if (f.in_stmt) {
      PutContinuation();
      return;
    }
    if (f.sample >= 0 && at_line_start_)
      out_.begins[static_cast<std::size_t>(f.sample)].inner_line = tok_[cur_].line;
    f.sample = -1;
    Put(NewLevel(f));
    Begin();
  }

  // The statement of the top frame begins at the current token, placed.
  void Begin() {
    Frame& f = Top();
    f.in_stmt = true;
    f.header = false;
    f.anchor = tok_[cur_].line;
    f.anchor_level = line_level_[tok_[cur_].line];
    f.stmt_first = cur_;
  }

  std::int32_t LineLevel() const { return line_level_[tok_[cur_].line]; }

  // ---- looking around ----

  std::uint32_t NextCode(std::uint32_t i) const {
    for (++i; i < tok_.size(); ++i)
      if (IsCode(tok_[i])) return i;
    return static_cast<std::uint32_t>(tok_.size());
  }

  bool NextIs(std::uint32_t i, Kw kw) const {
    const std::uint32_t n = NextCode(i);
    return n < tok_.size() && tok_[n].kind == TokenKind::kWord && tok_[n].kw == kw &&
           !tok_[n].escaped;
  }

  bool NextIsSym(std::uint32_t i, char c) const {
    const std::uint32_t n = NextCode(i);
    return n < tok_.size() && IsSym(tok_[n], c);
  }

  bool PrevIsSym(char c) const { return have_prev_ && IsSym(tok_[prev_code_], c); }
  bool PrevIs(Kw kw) const {
    return have_prev_ && tok_[prev_code_].kind == TokenKind::kWord &&
           tok_[prev_code_].kw == kw && !tok_[prev_code_].escaped;
  }

  // Behind the parenthesis that closes the one at i.
  std::uint32_t SkipParens(std::uint32_t i) const {
    int depth = 0;
    for (; i < tok_.size(); ++i) {
      const Token& t = tok_[i];
      if (IsSym(t, '(') || IsSym(t, '[')) ++depth;
      if ((IsSym(t, ')') || IsSym(t, ']')) && --depth <= 0) return i + 1;
    }
    return i;
  }

  bool IsAsmEnd(std::uint32_t i) const {
    const Token& t = tok_[i];
    return t.kind == TokenKind::kWord && t.kw == Kw::kEnd && !t.escaped &&
           (i == 0 || !(IsSym(tok_[i - 1], '@') || IsSym(tok_[i - 1], '.')));
  }

  static bool DeclContext(Ctx c) {
    return c == Ctx::kFile || c == Ctx::kSection || c == Ctx::kRoutine ||
           c == Ctx::kType || c == Ctx::kVariant;
  }

  bool InTypeBody() const {
    for (std::size_t k = st_.frames.size(); k-- > 0;) {
      const Ctx c = st_.frames[k].ctx;
      if (c == Ctx::kType || c == Ctx::kVariant) return true;
      if (c != Ctx::kSection) return false;
    }
    return false;
  }

  // ---- conditional directives ----

  void ConditionalDirective(structured::Conditional c) {
    switch (c) {
      case structured::Conditional::kNone: return;
      case structured::Conditional::kIf:
        if (conditionals_.size() < kMaxConditionals) {
          conditionals_.push_back({st_, std::nullopt});
        } else {
          ++ignored_conditionals_;
        }
        return;
      case structured::Conditional::kElse:
      case structured::Conditional::kElseIf:
        if (ignored_conditionals_ > 0 || conditionals_.empty()) return;
        if (!conditionals_.back().first_branch) conditionals_.back().first_branch = st_;
        st_ = conditionals_.back().at_if;
        return;
      case structured::Conditional::kEnd:
        if (ignored_conditionals_ > 0) {
          --ignored_conditionals_;
          return;
        }
        if (conditionals_.empty()) return;
        if (conditionals_.back().first_branch) st_ = *conditionals_.back().first_branch;
        conditionals_.pop_back();
        return;
    }
  }

  // ---- the tokens ----

  void Reserve() { out_.reserved[cur_] = true; }

  void Code(std::uint32_t i) {
    ReadCode(i);
    if (i == type_push_at_) PushPendingType();
  }

  void ReadCode(std::uint32_t i) {
    cur_ = i;
    const Token& t = tok_[i];
    if (t.kind == TokenKind::kWord) {
      const bool after_dot = PrevIsSym('.') && !t.escaped;
      if (AlwaysReserved(t.kw) && !t.escaped && !after_dot) Reserve();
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

  // Reads a word that may be a keyword; false: read it as any token.
  bool Word(Kw kw) {
    Frame& f = Top();
    switch (kw) {
      case Kw::kEnd: return End();
      case Kw::kBegin: return BlockStart(Ctx::kBlock);
      case Kw::kAsm: return BlockStart(Ctx::kAsm);
      case Kw::kIf:
        Step();
        PushStatement(Ctx::kIf);
        return true;
      case Kw::kWhile:
      case Kw::kFor:
      case Kw::kWith:
        if (!StatementContext(f.ctx)) return false;
        Step();
        PushStatement(Ctx::kLoop);
        return true;
      case Kw::kOn:
        if (f.ctx != Ctx::kTry || f.phase != kExceptPart || f.in_stmt) return false;
        Reserve();
        Step();
        PushStatement(Ctx::kLoop);
        return true;
      case Kw::kThen:
        if (f.ctx != Ctx::kIf || f.phase != kHead) return false;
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
      case Kw::kElse: return Else();
      case Kw::kOtherwise:
        if (f.ctx != Ctx::kCase || f.phase < kBranch || (f.phase == kBranch && f.in_stmt))
          return false;
        Reserve();
        return Else();
      case Kw::kCase: return Case();
      case Kw::kOf: return Of();
      case Kw::kRepeat:
        Step();
        PushStatement(Ctx::kRepeat);
        Top().in_stmt = false;
        return true;
      case Kw::kTry:
        Step();
        PushStatement(Ctx::kTry);
        Top().in_stmt = false;
        return true;
      case Kw::kUntil: return Until();
      case Kw::kExcept:
      case Kw::kFinally: return TryPart(kw == Kw::kExcept ? kExceptPart : kFinallyPart);
      case Kw::kInterface:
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
          Frame b = Make(Ctx::kBlock, 0, cur_);
          Push(b);
        }
        return true;
      case Kw::kClass: return Class();
      case Kw::kObjcClass:
        if (!f.in_stmt || !PrevIsSym('=')) return false;
        return TypeBody(false);
      case Kw::kRecord:
      case Kw::kDispinterface:
        if (!f.in_stmt) return false;
        return TypeBody(kw == Kw::kRecord);
      case Kw::kObject:
        if (PrevIs(Kw::kOf)) {
          Reserve();
          return false;
        }
        if (!f.in_stmt || !(PrevIsSym('=') || PrevIs(Kw::kPacked))) return false;
        Reserve();
        return TypeBody(false);
      case Kw::kOut:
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
      case Kw::kGeneric:
        if (!f.in_stmt && DeclContext(f.ctx)) Reserve();
        return false;
      case Kw::kPackage:
        if (!f.in_stmt && f.ctx == Ctx::kFile) Reserve();
        return false;
      case Kw::kOperator:
        if (!(DeclContext(f.ctx) && (!f.in_stmt || PrevIs(Kw::kClass)))) return false;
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

  static bool StatementContext(Ctx c) {
    return c == Ctx::kFile || c == Ctx::kBlock || c == Ctx::kRepeat ||
           c == Ctx::kTry || c == Ctx::kCase || c == Ctx::kIf || c == Ctx::kLoop;
  }

  // Pushes the frame of a statement whose keyword is the current token.
  void PushStatement(Ctx ctx) {
    Frame f = Make(ctx, LineLevel(), cur_);
    f.in_stmt = true;
    Push(f);
  }

  void ToFile() {
    while (st_.frames.size() > 1) Pop();
    Top().in_stmt = false;
  }

  void PopSections() {
    while (Top().ctx == Ctx::kSection) Pop();
  }

  void PopSectionsInType() {
    if (InTypeBody()) PopSections();
  }

  bool BlockStart(Ctx ctx) {
    // A block cannot stand in a section or type: the end of these was lost.
    while (Top().ctx == Ctx::kSection ||
           ((Top().ctx == Ctx::kType || Top().ctx == Ctx::kVariant) && !Top().in_stmt))
      Pop();
    Frame& f = Top();
    bool routine_body = false;
    bool flat = false;
    std::int32_t sample = -1;
    if (f.ctx == Ctx::kRoutine && !f.routine_body) {
      Put(f.level);
      f.routine_body = true;
      routine_body = true;
    } else if (f.in_stmt && !(f.ctx == Ctx::kRoutine)) {
      PutContinuation();
    } else if (SingleStatement(f) && ctx == Ctx::kBlock &&
               !(f.ctx == Ctx::kCase)) {
      flat = style_.begin_indented && style_.flat_blocks && at_line_start_;
      const std::uint32_t head = tok_[prev_code_].line;
      if (at_line_start_ && have_prev_ && out_.lines[head].mode == LineMode::kLevel &&
          line_level_[head] == f.level) {
        sample = static_cast<std::int32_t>(out_.begins.size());
        out_.begins.push_back({tok_[cur_].line, head, Line::kNoLine});
      }
      Put(f.level + (style_.begin_indented ? 1 : 0));
      Begin();
    } else {
      Put(NewLevel(f));
      Begin();
    }
    Frame b = Make(ctx, LineLevel(), cur_);
    b.routine_body = routine_body;
    b.flat = flat;
    b.sample = sample;
    if (ctx == Ctx::kAsm) asm_line_ = tok_[cur_].line;
    Push(b);
    return true;
  }

  bool End() {
    // The frame this end closes.
    std::size_t k = st_.frames.size();
    while (k-- > 1) {
      const Ctx c = st_.frames[k].ctx;
      if (c == Ctx::kBlock || c == Ctx::kAsm || c == Ctx::kTry || c == Ctx::kCase ||
          c == Ctx::kType || c == Ctx::kVariant)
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
    if (variant && st_.frames.size() > 2 && Below(1)->ctx == Ctx::kType) Pop();
    const std::int32_t level = Top().level;
    const bool routine_body = Top().routine_body;
    Put(level);
    Pop();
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

  bool Else() {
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
    Put(for_if || for_case ? f.level : f.level + 1);
    f.phase = kElseBranch;
    f.in_stmt = false;
    return true;
  }

  bool Case() {
    Frame& f = Top();
    if (f.ctx == Ctx::kVariant && Depth() > 0) return false;  // nested variants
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
    return true;
  }

  bool Of() {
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

  // Pops the statements a keyword that closes a part of frame ctx ends.
  bool PopTo(Ctx ctx) {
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

  bool Until() {
    if (!PopTo(Ctx::kRepeat)) return false;
    Put(Top().level);
    Pop();
    Begin();
    return true;
  }

  bool TryPart(Phase phase) {
    if (!PopTo(Ctx::kTry)) return false;
    Frame& f = Top();
    Put(f.level);
    f.phase = phase;
    f.in_stmt = false;
    return true;
  }

  bool Section(Kw kw) {
    Frame& f = Top();
    if (f.in_stmt) {
      // class var, class threadvar
      if (!((kw == Kw::kVar || kw == Kw::kThreadvar) && PrevIs(Kw::kClass) &&
            cur_ == NextCode(f.stmt_first)))
        return false;
      const std::int32_t level = f.anchor_level;
      f.in_stmt = false;
      Push(Make(Ctx::kSection, level, cur_));
      return true;
    }
    if (!DeclContext(f.ctx)) return false;
    PopSections();
    Frame& g = Top();
    std::int32_t level = 0;
    if (g.ctx == Ctx::kRoutine || g.ctx == Ctx::kVariant) {
      level = g.level;
    } else if (g.ctx == Ctx::kType) {
      level = g.level + 1;
    }
    Put(level);
    Frame s = Make(Ctx::kSection, level, cur_);
    // A uses clause, a label or exports list is one item.
    if (kw == Kw::kUses || kw == Kw::kLabel || kw == Kw::kExports) s.in_stmt = true;
    Push(s);
    return true;
  }

  // A word that stands alone on its line, or in front of another such
  // word (strict private).
  bool AloneOnLine(std::uint32_t i) const {
    const std::uint32_t n = NextCode(i);
    if (n >= tok_.size() || tok_[n].line != tok_[i].line) return true;
    return tok_[i].kw == Kw::kStrict && IsVisibility(tok_[n].kw) && AloneOnLine(n);
  }

  bool Visibility() {
    if (Top().in_stmt) return false;
    if (!InTypeBody()) {
      // The members of a class as a file of their own.
      if (Top().ctx != Ctx::kFile || !AloneOnLine(cur_)) return false;
      Push(Make(Ctx::kType, 0, cur_));
    }
    PopSections();
    Frame& f = Top();
    if (f.ctx == Ctx::kVariant) return false;
    Put(f.level);
    return true;
  }

  bool Class() {
    Frame& f = Top();
    if (!f.in_stmt) {
      // class procedure, class var, class property ...: an item begins.
      if (!DeclContext(f.ctx)) return false;
      const std::uint32_t n = NextCode(cur_);
      if (n < tok_.size() && IsRoutineWord(tok_[n].kw) && !InTypeBody() && Qualified(n))
        ToFile();
      PopSectionsInType();
      Step();
      return true;
    }
    if (!(PrevIsSym('=') || PrevIs(Kw::kPacked))) return false;
    return TypeBody(false);
  }

  // class, interface, object, record in a type: the members follow unless it
  // is only named (class; class of T; class(TParent);).  They begin behind
  // the words and parents that follow the keyword.
  bool TypeBody(bool record) {
    Step();
    std::uint32_t last = cur_;
    for (std::uint32_t n = NextCode(last); n < tok_.size(); n = NextCode(last)) {
      const Token& t = tok_[n];
      if (IsSym(t, '(')) {
        last = SkipParens(n) - 1;
        continue;
      }
      const bool word = t.kind == TokenKind::kWord && !t.escaped;
      // objcclass external name 'NSFoo' (NSObject)
      const bool external_name =
          t.kind == TokenKind::kString ||
          (word && t.kw == Kw::kNone && src_.TextOf(t).size() == 4 &&
           (src_.TextOf(t) == "name" || src_.TextOf(t) == "NAME"));
      if ((word && (t.kw == Kw::kAbstract || t.kw == Kw::kSealed || t.kw == Kw::kHelper ||
                    t.kw == Kw::kExternal)) ||
          external_name) {
        last = n;
        continue;
      }
      if (word && t.kw == Kw::kFor) {
        last = NextCode(n);
        while (NextIsSym(last, '.') && NextCode(NextCode(last)) < tok_.size())
          last = NextCode(NextCode(last));
        continue;
      }
      break;
    }
    const std::uint32_t n = NextCode(last);
    if (!record && n < tok_.size() &&
        (IsSym(tok_[n], ';') || (tok_[n].kind == TokenKind::kWord && tok_[n].kw == Kw::kOf)))
      return true;
    if (last >= tok_.size()) return true;
    type_frame_ = Make(Ctx::kType, LineLevel(), cur_);
    type_frame_.record = record;
    type_push_at_ = last;
    if (last == cur_) PushPendingType();
    return true;
  }

  void PushPendingType() {
    type_push_at_ = kNoPending;
    Push(type_frame_);
  }

  bool Qualified(std::uint32_t i) const {
    for (std::uint32_t n = NextCode(i), k = 0; n < tok_.size() && k < 16; n = NextCode(n), ++k) {
      const Token& t = tok_[n];
      if (IsSym(t, '.')) return true;
      if (IsSym(t, '(') || IsSym(t, ';') || IsSym(t, ':')) return false;
    }
    return false;
  }

  bool Header() {
    Frame& f = Top();
    const bool after_class = f.in_stmt && PrevIs(Kw::kClass) && cur_ == NextCode(f.stmt_first);
    if (f.in_stmt && !after_class) {
      if (!StatementContext(f.ctx)) return false;  // a procedural type
      // An anonymous method: its block at the level of its statement, or one
      // in where it begins a line of its own.
      const bool own_line = at_line_start_;
      PutContinuation();
      if (own_line) out_.lines[tok_[cur_].line].paren_line = Line::kNoLine;
      Frame r = Make(Ctx::kRoutine, f.anchor_level + (own_line ? 1 : 0), cur_);
      r.anonymous = true;
      r.in_stmt = true;
      r.header_token = cur_;
      Push(r);
      return true;
    }
    if (!after_class) {
      if (!DeclContext(f.ctx)) {
        // A header where a statement should be: the body's end was lost.
        while (st_.frames.size() > 1 &&
               !(DeclContext(Top().ctx) && !(Top().ctx == Ctx::kRoutine && Top().routine_body)))
          Pop();
      }
      if (Qualified(cur_) && !InTypeBody()) ToFile();
      PopSections();
      if (Top().ctx == Ctx::kType && Top().in_stmt) Top().in_stmt = false;
      Frame& g = Top();
      std::int32_t level = NewLevel(g);
      if (g.ctx == Ctx::kRoutine) level = g.level + 1;
      Put(level);
      Begin();
    }
    Top().header = true;
    Top().stmt_header = after_class ? Top().stmt_first : cur_;
    return true;
  }

  // The ';' that ends a routine's header: the directives behind it belong to
  // the header, and a body follows unless it is only declared.
  void HeaderEnd() {
    Frame& f = Top();
    f.header = false;
    bool declared_only = InTypeBody() || FileFrame().interface_part;
    std::uint32_t last = cur_;
    if (!InTypeBody()) {
      for (std::uint32_t n = NextCode(last); n < tok_.size(); n = NextCode(last)) {
        const Token& t = tok_[n];
        const bool directive =
            (t.kind == TokenKind::kWord && !t.escaped && IsRoutineDirective(t.kw) &&
             !NextIsSym(n, ':') && !NextIsSym(n, '=') &&
             !(t.kw == Kw::kPublic && AloneOnLine(n))) ||
            IsSym(t, '[');
        if (!directive) break;
        std::uint32_t m = n;
        while (m < tok_.size() && !IsSym(tok_[m], ';')) {
          if (IsSym(tok_[m], '(') || IsSym(tok_[m], '[')) {
            m = SkipParens(m);
            continue;
          }
          const Token& d = tok_[m];
          if (d.kind == TokenKind::kWord && !d.escaped) {
            if (d.kw == Kw::kBegin) break;
            if (d.kw == Kw::kForward || d.kw == Kw::kExternal) declared_only = true;
          }
          m = NextCode(m);
        }
        if (m >= tok_.size() || !IsSym(tok_[m], ';')) break;
        last = m;
      }
    }
    if (!learning_ && bodyless_[f.stmt_header]) declared_only = true;
    pending_header_end_ = last;
    pending_body_ = !declared_only;
    pending_level_ = f.anchor_level;
    pending_header_ = f.stmt_header;
    if (last == cur_) FinishHeader();
  }

  void FinishHeader() {
    pending_header_end_ = kNoPending;
    Top().in_stmt = false;
    if (!pending_body_) return;
    Frame r = Make(Ctx::kRoutine, pending_level_, cur_);
    r.header_token = pending_header_;
    if (!Push(r) && learning_) bodyless_[pending_header_] = true;
  }

  const Frame& FileFrame() const { return st_.frames.front(); }

  void Symbol(const Token& t) {
    Frame& f = Top();
    if (t.c1 == '\0') {
      switch (t.c0) {
        case ';': return Semicolon();
        case '(':
        case '[':
          Step();
          if (st_.parens.size() < kMaxParens) st_.parens.push_back(cur_);
          return;
        case ')':
        case ']':
          if (f.in_stmt) PutContinuation(); else Step();
          if (Depth() > 0) st_.parens.pop_back();
          // An attribute in front of a declaration is an item of its own.
          if (Depth() == 0 && t.c0 == ']' && DeclContext(f.ctx) &&
              IsSym(tok_[f.stmt_first], '['))
            f.in_stmt = false;
          return;
        case ':':
          Step();
          if (Depth() > 0) return;
          if (f.ctx == Ctx::kCase && f.phase == kBranch) {
            f.phase = kArm;
            f.in_stmt = false;
          } else if (StatementContext(f.ctx) && f.ctx != Ctx::kFile &&
                     have_prev_ && prev_code_ == f.stmt_first &&
                     (tok_[prev_code_].kind == TokenKind::kWord ||
                      tok_[prev_code_].kind == TokenKind::kNumber)) {
            f.in_stmt = false;  // a label
          }
          return;
        default: break;
      }
    }
    Step();
  }

  void Semicolon() {
    Frame& f = Top();
    if (f.in_stmt) PutContinuation(); else Put(NewLevel(f));
    if (Depth() > 0) {
      if (DeclContext(f.ctx) || f.ctx == Ctx::kRoutine) return;  // parameters, fields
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
    if (pending_header_end_ != kNoPending && cur_ < pending_header_end_) return;
    // The statements that the ';' completes.
    while (st_.frames.size() > 1) {
      Frame& g = Top();
      if (g.ctx == Ctx::kIf || g.ctx == Ctx::kLoop) {
        Pop();
        continue;
      }
      if (g.ctx == Ctx::kCase && g.phase == kArm) g.phase = kBranch;
      if (g.ctx == Ctx::kRoutine && g.anonymous) break;
      break;
    }
    Top().in_stmt = false;
  }

  static constexpr std::uint32_t kNoPending = ~std::uint32_t{0};

  const Source& src_;
  const std::vector<Token>& tok_;
  const BlockStyle style_;
  std::vector<bool>& bodyless_;
  const bool learning_;
  Reading out_;
  std::vector<std::int32_t> line_level_;
  State st_;
  std::vector<Conditional> conditionals_;
  std::size_t ignored_conditionals_ = 0;
  std::uint32_t cur_ = 0;
  std::uint32_t prev_code_ = 0;
  bool have_prev_ = false;
  bool at_line_start_ = false;
  std::uint32_t placed_line_ = Line::kNoLine;
  std::uint32_t logical_line_ = Line::kNoLine;
  std::uint32_t asm_line_ = 0;
  std::uint32_t pending_header_end_ = kNoPending;
  std::uint32_t type_push_at_ = kNoPending;
  Frame type_frame_;
  bool pending_body_ = false;
  std::int32_t pending_level_ = 0;
  std::uint32_t pending_header_ = 0;
};

}  // namespace

Reading ReadStructure(const Source& source, BlockStyle style) {
  std::vector<bool> bodyless(source.tokens.size(), false);
  Reading first = Reader(source, style, bodyless, true).Run();
  if (std::find(bodyless.begin(), bodyless.end(), true) == bodyless.end()) return first;
  return Reader(source, style, bodyless, false).Run();
}

}  // namespace structured
