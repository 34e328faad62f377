// The keyword directory of morandex: the directory of the keyword file loaded
// last, as a full path without a trailing backslash, so that "\TP.KEY" can be
// appended to it and the listing's file choice can change into it from any
// current directory.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

// The directory of the keyword file file_name.
//  - "C:\tp\daten\tp.key" gives "C:\tp\daten" (as typed), "C:\TP.KEY" "C:".
//  - A name without a directory part gives the current directory.
//  - A drive-relative name ("A:NAME.KEY", "A:SUB\NAME.KEY") is taken from the
//    current directory of that drive, a relative one ("SUB\NAME.KEY",
//    "..\NAME.KEY") from the current directory, and one from the root of the
//    current drive ("\NAME.KEY") gets that drive in front.
// Nothing is changed to find it out: no directory is made current.
Str80 KeywordDirectory(std::string_view file_name);
