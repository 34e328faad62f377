// Output with highlight markup: each '#' switches light red on or back off.
#pragma once

#include "console/palette.h"
#include "text/bounded_string.h"

namespace ui {

constexpr char kHighlightMark = '#';
constexpr unsigned char kHighlightColour = console::kLightRed;

// Writes text at the cursor.  A '#' is never shown: the first turns the
// foreground light red (background kept, blink cleared), the next restores the
// attribute in force at the call, and so on.  After an odd number of '#' the
// highlight stays in force.
void WriteHighlighted(const text::Str80& text);

}  // namespace ui
