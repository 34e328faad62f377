#include "structured/layout.h"

#include <algorithm>

namespace structured {

namespace {

class Layout {
 public:
  Layout(const Source& source, const Reading& reading, const Indentation& style,
         const PartialRun& run)
      : src_(source),
        plans_(reading.lines),
        style_(style),
        run_(run),
        margin_(style.margin),
        unit_(style.tabs
                  ? std::string("\t")
                  : std::string(static_cast<std::size_t>(style.indent_width),
                                ' ')),
        final_level_(reading.final_level) {
    ws_.resize(source.lines.size());
    done_.assign(source.lines.size(), false);
    under_trailing_.assign(source.lines.size(), false);
  }

  std::vector<std::string> Run() {
    for (std::uint32_t n = 0; n < plans_.size(); ++n) {
      switch (plans_[n].mode) {
        case LineMode::kKeep:
          Set(n, std::string(Original(n)));
          break;
        case LineMode::kComment:
          pending_.push_back(n);
          break;
        case LineMode::kShift:
          if (done_[plans_[n].anchor]) {
            Set(n, Shifted(n, plans_[n].anchor));
          } else {
            pending_.push_back(n);
          }
          break;
        case LineMode::kLevel:
        case LineMode::kContinue: {
          // The comment lines in front go with where this line stands.
          std::string ws =
              run_.Keeps(n) ? std::string(Original(n)) : Compute(n);
          next_code_ = n;
          Flush(ws);
          Set(n, std::move(ws));
          last_code_ = n;
          break;
        }
      }
    }
    std::string end = Levels(final_level_);
    next_code_ = Line::kNoLine;
    Flush(end);
    return std::move(ws_);
  }

 private:
  std::string_view Original(std::uint32_t n) const {
    const Line& l = src_.lines[n];
    return src_.text.substr(l.begin, l.ws_end - l.begin);
  }

  // A line kept stays where it is, and the lines placed against it go
  // there.
  void Set(std::uint32_t n, std::string ws) {
    ws_[n] = run_.Keeps(n) ? std::string(Original(n)) : std::move(ws);
    done_[n] = true;
  }

  std::string Levels(std::int32_t level, const FirstLevels& firsts = {}) const {
    std::string ws(margin_);
    for (std::int32_t k = 0; k < level; ++k) ws += unit_;
    const int extra = style_.ExtraOf(firsts);
    if (extra > 0) ws.append(static_cast<std::size_t>(extra), ' ');
    // Fewer columns: blanks only carry extras, and never into the margin.
    const std::size_t fewer = extra < 0 ? static_cast<std::size_t>(-extra) : 0;
    if (fewer > 0)
      ws.resize(ws.size() - std::min(fewer, ws.size() - margin_.size()));
    return ws;
  }

  bool PlacedAsCode(std::uint32_t n) const {
    const LineMode m = plans_[n].mode;
    return m == LineMode::kLevel || m == LineMode::kContinue ||
           m == LineMode::kKeep;
  }

  std::string Compute(std::uint32_t n) const {
    const LinePlan& p = plans_[n];
    if (p.mode == LineMode::kLevel) {
      if (p.paren_line != Line::kNoLine && PlacedAsCode(p.paren_line))
        return ws_[p.paren_line] + std::string(p.paren_column, ' ');
      return Levels(p.level, p.firsts);
    }
    // A statement that begins on a line of a comment has no offset to keep.
    if (p.anchor >= n || !PlacedAsCode(p.anchor)) return Levels(p.level + 1);
    const std::string_view own = Original(n);
    const std::string_view anchor = Original(p.anchor);
    const int own_column = ColumnOf(own);
    const int anchor_column = ColumnOf(anchor);
    if (own_column > anchor_column) return Moved(own, p.anchor);
    if (p.paren_line != Line::kNoLine && PlacedAsCode(p.paren_line))
      return ws_[p.paren_line] + std::string(p.paren_column, ' ');
    return ws_[p.anchor] + std::string(unit_);
  }

  // Places the lines that waited for the next code line, whose whitespace
  // is next: comment lines with it, the lines inside a comment as the line
  // that opened it.
  void Flush(const std::string& next) {
    for (const std::uint32_t n : pending_) {
      const LinePlan& p = plans_[n];
      if (p.mode == LineMode::kComment) {
        under_trailing_[n] = UnderTrailingComment(n);
        Set(n, under_trailing_[n] ? UnderTrailing(n) : CommentPlace(n, next));
      } else {
        Set(n,
            done_[p.anchor] ? Shifted(n, p.anchor) : std::string(Original(n)));
      }
    }
    pending_.clear();
  }

  // A comment or directive alone on its line: with the code line after it,
  // or with the one in front where it stood with that one and not the next;
  // the file's head at the top level.
  std::string CommentPlace(std::uint32_t n, const std::string& next) const {
    const std::string_view own = Original(n);
    const bool has_last = last_code_ != Line::kNoLine;
    const bool has_next = next_code_ != Line::kNoLine;
    const LinePlan& p = plans_[n];
    const bool conditional =
        p.conditional_line != Line::kNoLine && done_[p.conditional_line];
    if (conditional && !p.in_branch) return ws_[p.conditional_line];
    // Flush left in indented code: left out of the layout on purpose
    // (commented-out code, a directive in the first column); indented as it
    // was and as it goes, so that it stays so formatted again.
    if (own.empty() && (has_last || has_next) &&
        (!has_last ||
         (!Original(last_code_).empty() && !ws_[last_code_].empty())) &&
        (!has_next || (!Original(next_code_).empty() && !next.empty())))
      return std::string();
    // A directive of a conditional of directives keeps its offset from the
    // {$IF} where it has one.
    if (conditional && ColumnOf(own) > ColumnOf(Original(p.conditional_line)))
      return Moved(own, p.conditional_line);
    // In front of the first code line: the file's head, at its top level
    // even where that line is indented (a fragment's first item).
    if (!has_last) return Levels(0);
    // The same whitespace first, then the same column; where it stands as
    // both lines stand, or neither, the rule decides.
    const bool closing = p.level != LinePlan::kWithNext;
    std::string rule = closing ? Levels(p.level, p.firsts) : next;
    // In front of a keyword that closes a block: where the lines around
    // stand as one, so that nothing tells, the block's level.
    if (closing && (own == rule || (has_next && next == ws_[last_code_])))
      return rule;
    const std::string_view last = Original(last_code_);
    const bool as_next = has_next && own == Original(next_code_);
    if (as_next != (own == last)) return as_next ? next : ws_[last_code_];
    if (as_next) return rule;
    const bool under_next =
        has_next && ColumnOf(own) == ColumnOf(Original(next_code_));
    if (under_next != (ColumnOf(own) == ColumnOf(last)))
      return under_next ? next : ws_[last_code_];
    return rule;
  }

  // A comment line that goes on from the comment behind the code on the
  // line above, under it (or under such a line): a remark of several lines
  // about that code, which stays under it.
  bool UnderTrailingComment(std::uint32_t n) const {
    const Line& l = src_.lines[n];
    if (n == 0 || !done_[n - 1] || l.ws_end == l.begin ||
        l.first_token == Line::kNoToken ||
        src_.tokens[l.first_token].kind != TokenKind::kComment)
      return false;
    const int column = ColumnOf(Original(n));
    return TrailingCommentColumn(n - 1) == column ||
           (under_trailing_[n - 1] && ColumnOf(Original(n - 1)) == column);
  }

  // Line n moved as the line above moved, and still under the comment
  // behind its code: a tab in front of that comment may have stopped it
  // elsewhere.
  std::string UnderTrailing(std::uint32_t n) const {
    std::string ws = Moved(Original(n), n - 1);
    const Token* comment = TrailingComment(n - 1);
    if (comment == nullptr) return ws;
    const Line& above = src_.lines[n - 1];
    const int column = ColumnOf(
        ws_[n - 1] + std::string(src_.text.substr(
                         above.ws_end, comment->begin - above.ws_end)));
    if (ColumnOf(ws) == column) return ws;
    ws = ws_[n - 1];
    ws.append(static_cast<std::size_t>(column - ColumnOf(ws)), ' ');
    return ws;
  }

  // The comment behind code that ends line n, or null.
  const Token* TrailingComment(std::uint32_t n) const {
    const Line& l = src_.lines[n];
    if (l.blank() || !PlacedAsCode(n)) return nullptr;
    const auto behind =
        std::partition_point(src_.tokens.begin(), src_.tokens.end(),
                             [&](const Token& t) { return t.line <= n; });
    if (behind == src_.tokens.begin()) return nullptr;
    const Token& last = *(behind - 1);
    if (last.line != n || last.kind != TokenKind::kComment ||
        last.first_on_line)
      return nullptr;
    return &last;
  }

  // The column a comment behind code on line n begins at, or -1.
  int TrailingCommentColumn(std::uint32_t n) const {
    const Token* comment = TrailingComment(n);
    if (comment == nullptr) return -1;
    return ColumnOf(src_.text.substr(src_.lines[n].begin,
                                     comment->begin - src_.lines[n].begin));
  }

  // Whitespace own, of a line deeper than line anchor, moved as that line
  // moved.
  std::string Moved(std::string_view own, std::uint32_t anchor) const {
    const std::string_view was = Original(anchor);
    if (ws_[anchor] == was) return std::string(own);
    if (own.substr(0, was.size()) == was)
      return ws_[anchor] + std::string(own.substr(was.size()));
    return ws_[anchor] + std::string(ColumnOf(own) - ColumnOf(was), ' ');
  }

  std::string Shifted(std::uint32_t n, std::uint32_t anchor) const {
    const std::string_view own = Original(n);
    const std::string_view was = Original(anchor);
    const std::string& now = ws_[anchor];
    if (now == was) return std::string(own);
    if (own.substr(0, was.size()) == was)
      return now + std::string(own.substr(was.size()));
    const int target = ColumnOf(own) + ColumnOf(now) - ColumnOf(was);
    return std::string(target > 0 ? target : 0, ' ');
  }

  const Source& src_;
  const std::vector<LinePlan>& plans_;
  const Indentation& style_;
  const PartialRun& run_;
  const std::string_view margin_;
  const std::string unit_;
  const std::int32_t final_level_;
  std::vector<std::string> ws_;
  std::vector<bool> done_;
  std::vector<bool>
      under_trailing_;  // a comment line placed under the one above
  std::vector<std::uint32_t> pending_;
  std::uint32_t last_code_ =
      Line::kNoLine;  // the code lines around the pending ones
  std::uint32_t next_code_ = Line::kNoLine;
};

}  // namespace

std::vector<std::string> LayOut(const Source& source, const Reading& reading,
                                const Indentation& style,
                                const PartialRun& run) {
  return Layout(source, reading, style, run).Run();
}

}  // namespace structured
