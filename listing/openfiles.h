// The choice of the source file: the list of *.INC and *.PAS files, the
// prompt, and the opening of the file with the work file TEMP.PAS.
#pragma once

#include <string_view>

#include "listing/morandex.h"

// Writes the names of the current directory that match Extension at the
// cursor, each in a cell of 16 columns (five to a row on the screen).
// Ordinary files only, read-only ones included.
void Suchen(std::string_view Extension);

// Clears the screen, lists the files and asks for a name until one can be
// opened; then m.Quelle is open on it, m.Ziel on TEMP.PAS, and the screen is
// cleared.  False, with nothing opened or touched, when the name is empty.
bool Openfiles(Morandex& m);
