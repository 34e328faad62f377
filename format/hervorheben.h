// Output with highlight markup: each '#' switches light red on or back off.
#pragma once

#include "format/pstring.h"

constexpr char kHervorhebungszeichen = '#';
constexpr unsigned char kHervorhebungsfarbe = 12;  // light red

// Writes S at the cursor.  A '#' is never shown: the first turns the
// foreground light red (background kept, blink cleared), the next restores the
// attribute in force at the call, and so on.  After an odd number of '#' the
// highlight stays in force.
void Hervorheben(const Str80& S);
