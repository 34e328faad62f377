// The leading whitespace of every line, from the plans of the reading: a
// level is that many indentation units (and the columns a file's first
// levels of sections, bodies and types step beyond them); a continuation keeps the offset it
// had from its statement's first line, and one with none goes one unit in or
// under the open parenthesis; a comment or directive alone on its line goes
// with the code line after it (in front of the first, at the top level); a
// line inside a multi-line comment or an asm block moves as the line it
// belongs to moved, but never into its own text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "structured/house_style.h"
#include "structured/indenter.h"
#include "structured/partial_run.h"
#include "structured/tokenizer.h"

namespace structured {

// The new leading whitespace of each line of source in the house style;
// the lines run keeps, their own.
std::vector<std::string> LayOut(const Source& source, const Reading& reading,
                                const Indentation& style,
                                const PartialRun& run);

}  // namespace structured
