// The declarations: sections, types and their members, routine headers.
#include "structured/reader.h"

#include <algorithm>

namespace structured::reader {

bool Reader::DeclContext(Ctx c) {
  return c == Ctx::kFile || c == Ctx::kSection || c == Ctx::kRoutine ||
         c == Ctx::kType || c == Ctx::kVariant;
}

bool Reader::InTypeBody() const {
  for (std::size_t k = st_.frames.size(); k-- > 0;) {
    const Ctx c = st_.frames[k].ctx;
    if (c == Ctx::kType || c == Ctx::kVariant) return true;
    if (c != Ctx::kSection) return false;
  }
  return false;
}

bool Reader::StartsDeclaration(std::uint32_t i) const {
  if (IsSym(tok_[i], '[')) i = NextCode(SkipParens(i) - 1);
  if (i < tok_.size() && tok_[i].kw == Kw::kGeneric) i = NextCode(i);
  if (i >= tok_.size() || tok_[i].kind != TokenKind::kWord ||
      AlwaysReserved(tok_[i].kw))
    return false;
  std::uint32_t n = NextCode(i);
  if (n >= tok_.size()) return false;
  if (IsSym(tok_[n], '<')) {
    // Generic parameters: up to the '>' that closes them, on a few lines.
    int depth = 0;
    for (std::uint32_t k = 0; n < tok_.size() && k < 64; n = NextCode(n), ++k) {
      if (IsSym(tok_[n], '<')) ++depth;
      if (IsSym(tok_[n], '>') && --depth == 0) break;
      if (IsSym(tok_[n], ';')) return false;
    }
    n = NextCode(n);
    return n < tok_.size() && IsSym(tok_[n], '=');
  }
  return IsSym(tok_[n], ':') || IsSym(tok_[n], '=') || IsSym(tok_[n], ',');
}

void Reader::ToFile() {
  while (st_.frames.size() > 1) Pop();
  Top().in_stmt = false;
}

void Reader::PopSections() {
  while (Top().ctx == Ctx::kSection) Pop();
}

void Reader::PopSectionsInType() {
  if (InTypeBody()) PopSections();
}

bool Reader::Section(Kw kw) {
  Frame& f = Top();
  if (f.in_stmt) {
    // class var, class threadvar, final var, final class var
    if (!(kw == Kw::kVar || kw == Kw::kThreadvar) || !InTypeBody())
      return false;
    for (std::uint32_t i = f.stmt_first; i < cur_; i = NextCode(i)) {
      const Token& m = tok_[i];
      const bool modifier = m.kind == TokenKind::kWord && !m.escaped &&
                            (m.kw == Kw::kClass || (m.kw == Kw::kDirective &&
                                                    IsFinal(src_.TextOf(m))));
      if (!modifier) return false;
    }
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
  const bool one_item =
      kw == Kw::kUses || kw == Kw::kLabel || kw == Kw::kExports;
  if (one_item) s.in_stmt = true;
  const std::uint32_t n = NextCode(cur_);
  if (!one_item && tok_[cur_].first_on_line && n < tok_.size() &&
      tok_[n].line == tok_[cur_].line && tok_[n].kind == TokenKind::kWord &&
      tok_[n].kw == Kw::kNone)
    s.align_token = n;
  Push(s);
  return true;
}

bool Reader::AloneOnLine(std::uint32_t i) const {
  const std::uint32_t n = NextCode(i);
  if (n >= tok_.size() || tok_[n].line != tok_[i].line) return true;
  return tok_[i].kw == Kw::kStrict && IsVisibility(tok_[n].kw) &&
         AloneOnLine(n);
}

bool Reader::Visibility() {
  if (Top().in_stmt) return false;
  if (!InTypeBody()) {
    // The members of a class as a file of their own, indented as in the
    // type section of the file that includes it.
    if (!AloneOnLine(cur_) || FileFrame().ctx != Ctx::kFile) return false;
    if (st_.frames.size() == 2 && Top().ctx == Ctx::kSection) Pop();
    if (Top().ctx != Ctx::kFile) return false;
    Push(Make(Ctx::kType, 1, cur_));
  }
  PopSections();
  Frame& f = Top();
  if (f.ctx == Ctx::kVariant) return false;
  Put(f.level);
  return true;
}

bool Reader::Class() {
  Frame& f = Top();
  if (!f.in_stmt) {
    // class procedure, class var, class property ...: an item begins.
    if (!DeclContext(f.ctx)) return false;
    const std::uint32_t n = NextCode(cur_);
    if (n < tok_.size() && IsRoutineWord(tok_[n].kw) && !InTypeBody() &&
        Qualified(n))
      ToFile();
    PopSectionsInType();
    Step();
    return true;
  }
  if (!(PrevIsSym('=') || PrevIs(Kw::kPacked))) return false;
  return TypeBody(false);
}

bool Reader::TypeBody(bool record) {
  Step();
  std::uint32_t last = cur_;
  bool external = false;
  for (std::uint32_t n = NextCode(last); n < tok_.size(); n = NextCode(last)) {
    const Token& t = tok_[n];
    if (IsSym(t, '(')) {
      last = SkipParens(n) - 1;
      continue;
    }
    const bool word = t.kind == TokenKind::kWord && !t.escaped;
    // objcclass external name 'NSFoo' (NSObject), class external 'java.awt'
    // name 'Foo': behind external only, so that a field called name is none
    // of it.
    const bool external_name =
        external &&
        (t.kind == TokenKind::kString ||
         (word && t.kw == Kw::kNone && IsWord(src_.TextOf(t), "name")));
    if (word && t.kw == Kw::kExternal) external = true;
    if ((word && (t.kw == Kw::kAbstract || t.kw == Kw::kSealed ||
                  t.kw == Kw::kHelper || t.kw == Kw::kExternal)) ||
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
      (IsSym(tok_[n], ';') ||
       (tok_[n].kind == TokenKind::kWord && tok_[n].kw == Kw::kOf)))
    return true;
  if (last >= tok_.size()) return true;
  // A type that is the item on its section keyword's line stands at the
  // items' level, not the keyword's: its members one under it, its end at
  // it, and the items after it there too rather than under it.
  std::int32_t level = LineLevel();
  Frame& section = Top();
  if (section.ctx == Ctx::kSection && section.align_token < tok_.size() &&
      tok_[section.align_token].line == tok_[cur_].line) {
    level = NewLevel(section);
    section.align_token = ~std::uint32_t{0};
  }
  type_frame_ = Make(Ctx::kType, level, cur_);
  type_frame_.record = record;
  type_push_at_ = last;
  if (last == cur_) PushPendingType();
  return true;
}

void Reader::PushPendingType() {
  type_push_at_ = kNoPending;
  // Members go one level under their type's line, so that line keeps to its
  // level rather than go under the first item of its section.
  LinePlan& line = out_.lines[type_frame_.anchor];
  if (line.mode == LineMode::kLevel) line.paren_line = Line::kNoLine;
  Push(type_frame_);
}

bool Reader::Qualified(std::uint32_t i) const {
  for (std::uint32_t n = NextCode(i), k = 0; n < tok_.size() && k < 16;
       n = NextCode(n), ++k) {
    const Token& t = tok_[n];
    if (IsSym(t, '.')) return true;
    if (IsSym(t, '(') || IsSym(t, ';') || IsSym(t, ':')) return false;
  }
  return false;
}

bool Reader::Header() {
  Frame& f = Top();
  const bool after_class =
      f.in_stmt && PrevIs(Kw::kClass) && cur_ == NextCode(f.stmt_first);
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
             !(DeclContext(Top().ctx) &&
               !(Top().ctx == Ctx::kRoutine && Top().routine_body)))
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

void Reader::HeaderEnd() {
  Frame& f = Top();
  f.header = false;
  bool declared_only = InTypeBody() || FileFrame().interface_part;
  std::uint32_t last = cur_;
  if (!InTypeBody()) {
    for (std::uint32_t n = NextCode(last); n < tok_.size();
         n = NextCode(last)) {
      const Token& t = tok_[n];
      const bool directive =
          (t.kind == TokenKind::kWord && !t.escaped &&
           IsRoutineDirective(t.kw) && !NextIsSym(n, ':') &&
           !NextIsSym(n, '=') && !(t.kw == Kw::kPublic && AloneOnLine(n))) ||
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
          if (d.kw == Kw::kForward || d.kw == Kw::kExternal)
            declared_only = true;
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

void Reader::FinishHeader() {
  pending_header_end_ = kNoPending;
  Top().in_stmt = false;
  if (!pending_body_) return;
  Frame r = Make(Ctx::kRoutine, pending_level_, cur_);
  r.header_token = pending_header_;
  if (!Push(r) && learning_) bodyless_[pending_header_] = true;
}

}  // namespace structured::reader
