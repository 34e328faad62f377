// The settings of a run, edited only by the menu and read by the line engine.
#pragma once

#include "format/pstring.h"

struct Einstellungen {
  bool Deutschflag = false;    // convert CPC umlaut substitutes in strings
  bool Schachtelflag = true;   // re-indent by block nesting
  bool Optimize = false;       // squeeze out unneeded blanks
  char Bearbeit = 'N';         // case mode: 'U', 'K', 'G' or 'N'
  bool Geladen = false;        // a keyword dictionary is loaded
  Str80 Dir;                   // the current directory shown in the menu
};
