// The unified diff of a file's old and new text, for a formatter that shows
// what it would change instead of changing it.
#pragma once

#include <string>
#include <string_view>

namespace project {

// A unified diff that GNU `patch -p0`, run in the directory the path is
// relative to, applies to the old text to give exactly the new one:
//
//   --- PATH
//   +++ PATH
//   @@ -OLD +NEW @@
//
// then hunks with three lines of context, hunks whose context would meet
// joined into one.  Lines are those of DiffLines (edit_script.h): a line
// ends at an LF, and a CR in front of it, a lone CR, NUL and any other byte
// belong to the line, so a CR LF file's lines keep their CR.  A last line
// without an LF is followed by "\ No newline at end of file".  A path with a
// blank, a double quote, a backslash, a control byte or a byte above 0x7E is
// written in double quotes with C escapes (\t, \n, \", \\, \ooo), which
// patch reads back to the same bytes.  Empty when the texts are the same.
std::string UnifiedDiff(std::string_view path, std::string_view old_text,
                        std::string_view new_text);

}  // namespace project
