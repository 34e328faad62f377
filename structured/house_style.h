// The indentation a file itself uses, where the settings leave it open: the
// width of a level, whether a begin under then/else/do sits one level in (and
// its statements at its level or one under it), whether the labels of a case
// sit at its level (and its else at theirs or at its own), tabs or blanks, each by the majority of the lines that
// show it (else two blanks, aligned, labels one in, blanks), and the left
// margin of its top level.  A width it takes only where more than half of
// the lines a level deeper than the line before (and those that follow them
// at their column) step it: a ragged file gets two blanks.  What it finds in a file the structured style
// formatted is what that formatting used, so formatting again changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "structured/indenter.h"
#include "structured/partial_run.h"
#include "structured/structured_style.h"
#include "structured/tokenizer.h"

namespace structured {

// Where begins and their statements go: the reading of the source in the
// default block style decides, whose begins show where the file puts them
// (of the lines that show the house style, as all the traits below).
BlockStyle DetectBlockStyle(const Source& source, const Reading& reading,
                            const StyleSettings& settings,
                            const PartialRun& run);

struct Indentation {
  int indent_width = 2;
  bool tabs = false;
  std::string margin;  // the leading whitespace of the top level
  // The columns the first level under a section keyword, a routine's begin
  // or a type's line steps beyond indent_width, where the file steps these
  // otherwise than its other levels (blanks only).
  int items_extra = 0;
  int body_extra = 0;
  int members_extra = 0;

  int ExtraOf(const FirstLevels& f) const {
    return f.items * items_extra + f.body * body_extra +
           f.members * members_extra;
  }
};

// The width, tabs or blanks, and the margin, from the reading in the
// file's block style.
Indentation DetectIndentation(const Source& source, const Reading& reading,
                              const StyleSettings& settings,
                              const PartialRun& run);

// The column behind leading whitespace, tabs to multiples of eight.
int ColumnOf(std::string_view whitespace);

}  // namespace structured
