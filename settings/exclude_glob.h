// The globs of a settings file's exclude list, which drop files and whole
// directories from a walk.
//
// A glob is matched against the whole path of an entry relative to the
// directory of the settings file, name by name (names are what lies
// between the '/'):
//
//   - within a name, `*` stands for any run of characters, `?` for one, and
//     `[...]` for one of a set; `\` makes the next character plain (the
//     rules of fnmatch); none of them stands for a '/';
//   - letters match whatever their case (a-z), as the walk takes `.INC` and
//     `.inc` alike and DOS names are found: `*.inc` matches `A.INC`;
//   - a name `**` stands for any number of names, none too: `**/*.inc` is
//     every .inc file, `old/**` old and all below it, `a/**/b` b in a or in
//     any directory below a;
//   - a glob that ends with '/' matches directories only.
//
// So `*.inc` matches only in the settings file's directory, `old` the file
// or directory old there.  Hidden names are never walked, so a glob needs
// no rule for them.  A glob that could never match is refused: one with a
// name `.` or `..` (the paths hold none), a `[` that no `]` closes, or a
// `\` before anything but `*`, `?`, `[` or `]` (as in `src\old`, where
// only `/` parts names).
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace settings {

bool GlobMatches(std::string_view glob, std::string_view path,
                 bool is_directory);

// Why glob could never match, or empty where it may.
std::string GlobProblem(std::string_view glob);

// Whether one of the settings' globs matches the entry at real_path (a real
// path: the real directory it lies in and its name).  An entry that does not
// lie below the settings file's directory (one file for every input, given
// on the command line) is matched by none.
bool IsExcluded(const FileSettings& settings, std::string_view real_path,
                bool is_directory);

}  // namespace settings
