// The lines two texts share and where they differ, for a diff.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace project {

// The lines of a text as a diff and patch count them: each ends at an LF and
// holds it; the last holds none where the text does not end with an LF.  A
// CR (in front of the LF or alone), a NUL or any other byte is part of its
// line.  The empty text has no line.
std::vector<std::string_view> DiffLines(std::string_view text);

// One place where two texts differ: the old lines [old_begin, old_end) give
// way to the new lines [new_begin, new_end), counted from 0.  Between two
// changes, and before the first and behind the last, the lines are equal.
struct Change {
  std::size_t old_begin = 0;
  std::size_t old_end = 0;
  std::size_t new_begin = 0;
  std::size_t new_end = 0;
  friend bool operator==(const Change&, const Change&) = default;
};

// The changes, in order, that make the new lines of the old ones by
// deleting and inserting as few lines as can be (dtl's shortest edit
// script).  Lines that stand in only one of the texts cannot be shared and
// are left out of the search, so that a text in which nearly every line
// changed costs no more than one in which a few did.
std::vector<Change> EditScript(const std::vector<std::string_view>& old_lines,
                               const std::vector<std::string_view>& new_lines);

}  // namespace project
