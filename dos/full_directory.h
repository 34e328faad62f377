// The directory a DOS file name lies in, as a full path without a trailing
// backslash, so that "\NAME" can be appended to it and a program can change
// into it from any current directory: morandex keeps the directory of the
// keyword file loaded last so.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The directory of the file file_name.
//  - "C:\tp\daten\tp.key" gives "C:\tp\daten" (as typed), "C:\TP.KEY" "C:".
//  - A name without a directory part gives the current directory.
//  - A drive-relative name ("A:NAME.KEY", "A:SUB\NAME.KEY") is taken from the
//    current directory of that drive, a relative one ("SUB\NAME.KEY",
//    "..\NAME.KEY") from the current directory, and one from the root of the
//    current drive ("\NAME.KEY") gets that drive in front.
// Nothing is changed to find it out: no directory is made current.
std::string FullDirectoryOf(std::string_view file_name);

}  // namespace dos
