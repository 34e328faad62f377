// The choice of the source file: the list of *.INC and *.PAS files, the
// prompt, and the opening of the file with the work file TEMP.PAS.
#pragma once

#include <string_view>

#include "morandex/morandex.h"
#include "runtime/status.h"

namespace morandex {

// Writes the names of the current directory that match extension at the
// cursor, each in a cell of 16 columns (five to a row on the screen).
// Ordinary files only, read-only ones included.
void ListFiles(std::string_view extension);

// Clears the screen, lists the files and asks for a name until one can be
// opened; then m.rewrite has it open with TEMP.PAS created, the screen is
// cleared and opened is true.  opened is false, with nothing opened or
// touched, when the name is empty.  A failure once a name was opened (a
// directory's lock, TEMP.PAS) comes back, for the program to end with.
runtime::Status OpenFiles(Morandex& program, bool& opened);

}  // namespace morandex
