// The console defaults that both programs start from, set before either
// program's own code runs.
#pragma once

#include <string_view>

namespace startup {

// Break checking on, white on black.  Runs once, after console::Init.
void StartConsoleDefaults();

// The console of a menu program, with its defaults: a terminal that can
// show the 80 x 25 screen, or the screens as text where standard output is
// no terminal.  Where the terminal cannot show it (TERM=dumb, no cursor
// addressing), says why on standard error and returns false, before
// anything is read or written.
bool StartConsole(std::string_view program);

}  // namespace startup
