// Where the files installed with the programs lie: found from the program's
// own location, so that an installed program under any prefix finds them
// (PREFIX/bin/kavendor and PREFIX/share/kavendor/TP.KEY).
#pragma once

#include <string>

namespace startup {

// The keyword file installed beside the program (a host path), or empty
// where there is none: a program run from its build tree has none.
std::string InstalledKeywordFile();

}  // namespace startup
