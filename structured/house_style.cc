#include "structured/house_style.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace structured {

int ColumnOf(std::string_view whitespace) {
  int column = 0;
  for (const char c : whitespace)
    column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column;
}

namespace {

std::string_view Whitespace(const Source& s, std::uint32_t n) {
  const Line& l = s.lines[n];
  return s.text.substr(l.begin, l.ws_end - l.begin);
}

// The leading whitespace most lines at the top level have (none where there
// is a tie).
std::string_view Margin(const Source& s, const Reading& reading,
                        const PartialRun& run) {
  std::vector<std::pair<std::string_view, int>> seen;
  for (std::uint32_t n = 0; n < reading.lines.size(); ++n) {
    const LinePlan& p = reading.lines[n];
    if (p.mode != LineMode::kLevel || p.level != 0 ||
        p.paren_line != Line::kNoLine)
      continue;
    if (!run.Shows(n)) continue;
    const std::string_view ws = Whitespace(s, n);
    auto it = std::find_if(seen.begin(), seen.end(),
                           [&](const auto& e) { return e.first == ws; });
    if (it == seen.end()) {
      if (seen.size() >= 16) continue;
      seen.emplace_back(ws, 0);
      it = seen.end() - 1;
    }
    ++it->second;
  }
  std::string_view best;
  int most = 0;
  for (const auto& [ws, count] : seen) {
    if (count > most || (count == most && ws.empty())) {
      best = ws;
      most = count;
    }
  }
  return best;
}

// How many steps of each width from 1 to 8 columns a file shows.
class Steps {
 public:
  void Add(int step) {
    ++all_;
    if (step >= 1 && step <= 8) ++count_[static_cast<std::size_t>(step)];
  }
  // Whether any step was seen, of no width too.
  bool Any() const { return all_ > 0; }
  // The width most steps have (the narrowest of a tie), else otherwise.
  int Most(int otherwise) const { return MostFrom(0, otherwise); }
  // The width most steps have where more than half of all steps have it,
  // and more than one, else otherwise: the odd steps of a ragged file, or
  // a file whose lines mostly stand flat, tell no house style.
  int Clear(int otherwise) const {
    const int width = Most(otherwise);
    const int count = count_[static_cast<std::size_t>(width)];
    return count >= 2 && 2 * count > all_ ? width : otherwise;
  }
  // The width more steps have than usual has, else usual.
  int MostOver(int usual) const {
    return MostFrom(count_[static_cast<std::size_t>(usual)], usual);
  }

 private:
  int MostFrom(int best, int width) const {
    for (int w = 1; w <= 8; ++w) {
      if (count_[static_cast<std::size_t>(w)] > best) {
        best = count_[static_cast<std::size_t>(w)];
        width = w;
      }
    }
    return width;
  }

  std::array<int, 9> count_{};
  int all_ = 0;  // steps of any width, none or backwards included
};

bool SameFirsts(const FirstLevels& a, const FirstLevels& b) {
  return a.items == b.items && a.body == b.body && a.members == b.members;
}

// Whether inner has the first levels of outer and one more of kind: the
// step between the two lines is then a level and that kind's extra alone.
bool OneFirstMore(const FirstLevels& outer, const FirstLevels& inner,
                  FirstLevel kind) {
  FirstLevels more = outer;
  if (kind == FirstLevel::kItems) ++more.items;
  if (kind == FirstLevel::kBody) ++more.body;
  if (kind == FirstLevel::kMembers) ++more.members;
  return SameFirsts(more, inner);
}

}  // namespace

BlockStyle DetectBlockStyle(const Source& s, const Reading& reading,
                            const StyleSettings& settings,
                            const PartialRun& run) {
  // Where the begins stand under their statements, and their statements
  // under them.
  int indented = 0, aligned = 0, flat = 0, deep = 0;
  const auto column_of = [&](std::uint32_t n) {
    return ColumnOf(Whitespace(s, n));
  };
  // A sample counts only where the lines it compares show the house style;
  // a line it may lack shows none.
  const auto shows = [&](std::uint32_t n) {
    return n != Line::kNoLine && run.Shows(n);
  };
  for (const BeginSample& b : reading.begins) {
    if (!shows(b.begin_line) || !shows(b.head_line)) continue;
    const int begin_column = column_of(b.begin_line);
    const int step = begin_column - column_of(b.head_line);
    if (step == 0) ++aligned;
    if (step <= 0) continue;
    ++indented;
    if (!shows(b.inner_line)) continue;
    if (column_of(b.inner_line) == begin_column) ++flat;
    if (column_of(b.inner_line) > begin_column) ++deep;
  }
  BlockStyle style;
  style.begin_indented = settings.begin == BeginPlacement::kAuto
                             ? indented > aligned
                             : settings.begin == BeginPlacement::kIndented;
  style.flat_blocks = style.begin_indented && flat > deep;
  int flat_cases = 0, indented_cases = 0;
  for (const CaseSample& c : reading.cases) {
    if (!shows(c.case_line) || !shows(c.label_line)) continue;
    const int at = column_of(c.case_line);
    const int step = column_of(c.label_line) - at;
    // A source without indentation shows nothing; a case inside a block is
    // indented wherever the file has it (whose flat labels around it take
    // a level each).
    const bool shown =
        (at > 0 && reading.lines[c.case_line].level > c.cases_around) ||
        (shows(c.arm_line) && shows(c.arm_label_line) &&
         column_of(c.arm_line) > column_of(c.arm_label_line));
    if (step == 0 && shown) ++flat_cases;
    if (step > 0) ++indented_cases;
  }
  style.flat_cases = flat_cases > indented_cases;
  // A line placed under the head of what it belongs to (an if under its
  // else, a begin under its case label): at the head's column it tells of
  // alignment only where the line inside it stands deeper still.
  struct Votes {
    int aligned = 0;
    int indented = 0;
  };
  const auto vote = [&](std::uint32_t head, std::uint32_t placed,
                        std::uint32_t inner, Votes& votes) {
    if (!shows(head) || !shows(placed)) return;
    const int step = column_of(placed) - column_of(head);
    if (step == 0 && shows(inner) && column_of(inner) > column_of(placed))
      ++votes.aligned;
    if (step > 0) ++votes.indented;
  };
  Votes ifs;
  for (const ElseIfSample& e : reading.else_ifs)
    vote(e.else_line, e.if_line, e.branch_line, ifs);
  style.else_if_aligned = ifs.aligned > ifs.indented;
  int elses_with_labels = 0, elses_with_case = 0;
  for (const CaseElseSample& e : reading.case_elses) {
    if (!shows(e.case_line) || !shows(e.label_line) || !shows(e.else_line))
      continue;
    const int at = column_of(e.case_line);
    const int labels = column_of(e.label_line);
    const int column = column_of(e.else_line);
    if (labels <= at) continue;
    if (column == labels) ++elses_with_labels;
    if (column == at) ++elses_with_case;
  }
  style.case_else_with_labels = elses_with_labels > elses_with_case;
  Votes arms;
  for (const ArmBeginSample& a : reading.arm_begins)
    vote(a.label_line, a.begin_line, a.inner_line, arms);
  style.arm_begin_aligned = arms.aligned > arms.indented;
  return style;
}

Indentation DetectIndentation(const Source& s, const Reading& reading,
                              const StyleSettings& settings,
                              const PartialRun& run) {
  Indentation style;
  style.margin = std::string(Margin(s, reading, run));
  // The width: the steps from a line to the next one a level deeper; tabs or
  // blanks: what the lines below the top level have behind the margin.
  // The first levels under sections, bodies and types apart, where the
  // other levels show the width.  Each step counts once for every line that stands where it put the
  // level (up to the first line of that level that stands elsewhere), so
  // that a long list behind one step weighs as its lines do, and a step
  // no other line follows weighs as one.
  Steps steps, other_steps;
  struct Stepped {
    std::int32_t level;
    int column;
    int step;
    bool other;
    FirstLevels firsts;
  };
  std::vector<Stepped> stepped;
  int tab_lines = 0, blank_lines = 0;
  std::uint32_t prev = Line::kNoLine;
  for (std::uint32_t n = 0; n < reading.lines.size(); ++n) {
    const LinePlan& p = reading.lines[n];
    // Lines that go under a token of another line show no level.
    if (p.mode != LineMode::kLevel || p.paren_line != Line::kNoLine) continue;
    const std::string_view ws = Whitespace(s, n);
    const bool shows = run.Shows(n);
    if (shows && p.level >= 1 && ws.size() > style.margin.size() &&
        ws.substr(0, style.margin.size()) == style.margin)
      (ws[style.margin.size()] == '\t' ? tab_lines : blank_lines)++;
    while (!stepped.empty() && stepped.back().level > p.level)
      stepped.pop_back();
    const bool at_open = !stepped.empty() && stepped.back().level == p.level;
    if (shows && prev != Line::kNoLine && run.Shows(prev) &&
        p.level == reading.lines[prev].level + 1) {
      const int step = ColumnOf(ws) - ColumnOf(Whitespace(s, prev));
      const bool other = SameFirsts(p.firsts, reading.lines[prev].firsts);
      steps.Add(step);
      if (other) other_steps.Add(step);
      if (at_open) stepped.pop_back();
      stepped.push_back({p.level, ColumnOf(ws), step, other, p.firsts});
    } else if (at_open && !SameFirsts(p.firsts, stepped.back().firsts)) {
      // Placed by first levels of its own: it tells nothing of the step.
    } else if (at_open && shows && ColumnOf(ws) == stepped.back().column) {
      steps.Add(stepped.back().step);
      if (stepped.back().other) other_steps.Add(stepped.back().step);
    } else if (at_open) {
      stepped.pop_back();
    }
    prev = n;
  }
  const bool by_others = other_steps.Any();
  style.indent_width = (by_others ? other_steps : steps).Clear(2);
  if (settings.indent_width >= 1 && settings.indent_width <= 8)
    style.indent_width = settings.indent_width;
  style.tabs = settings.indent_with == IndentChars::kAuto
                   ? tab_lines > blank_lines
                   : settings.indent_with == IndentChars::kTabs;
  const bool own_width = settings.indent_width < 1 || settings.indent_width > 8;
  if (!by_others || style.tabs || !own_width) return style;
  // The first levels: each kind by its own samples.
  Steps items, body, members;
  for (const StepSample& sample : reading.steps) {
    if (!run.Shows(sample.outer_line) || !run.Shows(sample.inner_line) ||
        !OneFirstMore(reading.lines[sample.outer_line].firsts,
                      reading.lines[sample.inner_line].firsts, sample.kind))
      continue;
    const int step = ColumnOf(Whitespace(s, sample.inner_line)) -
                     ColumnOf(Whitespace(s, sample.outer_line));
    if (sample.kind == FirstLevel::kItems) items.Add(step);
    if (sample.kind == FirstLevel::kBody) body.Add(step);
    if (sample.kind == FirstLevel::kMembers) members.Add(step);
  }
  const int width = style.indent_width;
  style.items_extra = items.MostOver(width) - width;
  style.body_extra = body.MostOver(width) - width;
  style.members_extra = members.MostOver(width) - width;
  return style;
}

}  // namespace structured
