// The sources that the files and directories of a command line stand for.
//
// - A named path that is no directory is taken whatever its name ends with,
//   a link followed; the exclude globs do not apply to it.
// - A named directory (a link to one too) is walked: each directory's
//   entries in the byte order of their names, a directory's entries before
//   the next entry of its parent.  Hidden entries (names beginning with
//   '.'), files and directories alike, are passed over, and so are symbolic
//   links, to directories and to files, pipes, devices and sockets: a walk
//   takes ordinary files and enters directories only.  A file is taken when
//   its name ends with .pas, .pp, .p, .inc, .lpr, .dpr or .dpk in any letter
//   case; a file or directory that an exclude glob of the settings governing
//   its directory matches (exclude_glob.h) is passed over, a directory with
//   all below it.
// - In a git work tree, what git ignores (git_ignores.h) is passed over too,
//   a directory with all below it, where respect_gitignore of the settings
//   governing its directory (the command line's over the settings file's)
//   is not false.  git is asked once a directory named.
// - Paths are given as the argument names them, without a "./" in front,
//   joined to the names below it with '/' ("src" gives "src/a.pas", "src/"
//   and "./src" too, "." gives "a.pas").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_lookup.h"

namespace project {

// What the paths a walk of the directory arg gives begin with: arg without
// the "./" in front, or nothing for the current directory itself.
std::string WalkedPrefix(std::string_view arg);

// Whether a walk takes a file of this name.
bool IsPascalSourceName(std::string_view name);

struct SourceEntry {
  enum class Kind {
    kFile,     // a source to format
    kMissing,  // a named path that is not there (a link to nothing too)
    kError,    // something that could not be walked or read
  };
  Kind kind = Kind::kFile;
  std::string path;  // kFile, kMissing: as named or as joined by the walk
  // kFile: the settings that govern it; null where no settings file does.
  std::shared_ptr<const settings::FileSettings> settings;
  // kError: one line, "PATH: why".  A bad settings file is reported once,
  // at the first named file or walked directory it governs, and nothing it
  // governs is taken: not the named file, not the directory nor anything
  // below it.
  std::string message;
  // kError: the system's error number (errno) of what failed; 0 for a bad
  // settings file.
  int error_number = 0;
};

// Whether a walk of the current directory would pass over the file at path
// (relative to it, without "." or ".." names, as git names the files it
// reports) for an exclude glob: one of the settings that govern the file's
// directory matching the file, or one of those that govern a directory on
// the way matching the next directory.  A bad settings file met on the way
// excludes nothing and stands in the lookup's BadFiles.
bool WalkPassesOver(const std::string& path, settings::SettingsLookup& lookup);

// The sources of the arguments, in their order: each argument's files, or
// the one entry saying that it is missing or why it could not be walked.
// A directory that cannot be read is one error, its siblings still walked.
// command_line: the settings the command line gives, over each settings
// file's.
std::vector<SourceEntry> WalkSources(
    const std::vector<std::string>& args, settings::SettingsLookup& lookup,
    const settings::GivenSettings& command_line = {});

}  // namespace project
