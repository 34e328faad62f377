// The Format unit's identification and its start-up, which sets the console
// defaults before either program's own code runs.
#pragma once

#include <cstdint>

#include "text/bounded_string.h"

extern OutputString kVersion;
extern OutputString kDate;
extern std::uint8_t kDateLength;

// Break checking on, direct video on, snow checking off, the identification
// set, white on black.  Runs once, after console::Init.
void StartConsoleDefaults();
