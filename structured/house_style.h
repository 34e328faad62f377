// The indentation a file itself uses, where the settings leave it open: the
// width of a level, whether a begin under then/else/do sits one level in, and
// tabs or blanks, each by the majority of the lines that show it (else two
// blanks, aligned, blanks).  What it finds in a file the structured style
// formatted is what that formatting used, so formatting again changes nothing.
#pragma once

#include "structured/structured_style.h"
#include "structured/tokenizer.h"

namespace structured {

struct HouseStyle {
  int indent_width = 2;
  bool begin_indented = false;
  bool flat_blocks = false;  // an indented begin's statements at its level
  bool tabs = false;
};

HouseStyle DetectHouseStyle(const Source& source, const StyleSettings& settings);

// The column behind leading whitespace, tabs to multiples of eight.
int ColumnOf(std::string_view whitespace);

}  // namespace structured
