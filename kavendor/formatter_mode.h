// kavendor as a formatter for editors and CI: the engine and the settings of
// the menu's run, chosen by options, on named files or standard input.
#pragma once

#include "kavendor/command_line.h"

inline constexpr std::size_t kKavendorMaximum = 800;

// Runs --stdout, --check or --in-place and returns the exit status.  The
// keyword file is never written back.  A failure ends the program with a
// one-line report and the DOS error number as status.
int RunFormatter(kavendor::Action mode,
                 const kavendor::FormatterOptions& options);
