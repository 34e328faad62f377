// The search for the keyword file that the menu's start-up and the
// formatter share: TP.KEY of the current directory, else
// C:\tp\daten\tp.key, else the one installed with the program.
#pragma once

#include <functional>
#include <string>

namespace startup {

// Offers the keyword files of the search to take in turn, until it takes
// one (returns true): each by its name, and whether it is the one installed
// with the program (which is not the user's to tidy).  Whether a file is
// there is take's to find out: a file that cannot be opened is passed over.
void SearchKeywordFile(
    const std::function<bool(const std::string& name, bool installed)>& take);

}  // namespace startup
