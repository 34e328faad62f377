// The settings of a run, edited only by the menu and read by the line engine.
#pragma once

#include "text/bounded_string.h"

struct Settings {
  bool convert_umlauts = false;  // convert CPC umlaut substitutes in strings
  bool indent = true;            // re-indent by block nesting
  bool compact = false;          // squeeze out unneeded blanks
  char case_mode = 'N';          // case mode: 'U', 'K', 'G' or 'N'
  bool loaded = false;           // a keyword dictionary is loaded
  Str80 dir;                     // the current directory shown in the menu
};
