// The colours of a unified diff on a terminal, as git gives them: the file
// headers bold, the hunk headers cyan, removed lines red, added lines
// green, context lines and the "\ No newline at end of file" marks plain.
#pragma once

#include <string>
#include <string_view>

namespace project {

// When the diff is coloured: --color=auto, always or never.
enum class ColourChoice { kAuto, kAlways, kNever };

// Whether a diff written to standard output is coloured: always, never, or
// for auto where standard output is a terminal, NO_COLOR is unset or empty
// (no-color.org) and TERM is not "dumb" (as git decides).  no_color and
// term: the variables' values, null where unset.
bool UsesColour(ColourChoice choice, bool output_is_terminal,
                const char* no_color, const char* term);

// The diff of one file, as UnifiedDiff makes it, coloured: each line of
// colour wrapped in the colour's escape and the reset, which comes in front
// of the line's end (its CR too), so that nothing but the colour changes.
std::string ColouredDiff(std::string_view diff);

}  // namespace project
