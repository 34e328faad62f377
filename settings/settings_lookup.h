// Which settings file governs a source file: the nearest one (default), one
// named for every input (--config=FILE), or none (--no-config).
//
// The nearest settings file of a file is kavendor.toml, else .kavendor.toml,
// in the directory the file lies in, else in its parent, and so on up to the
// root.  Settings files do not add up: the nearest one governs alone, the
// settings it leaves out falling to the command line's and the built-in
// defaults, not to a settings file further up.  Directories are taken as
// the system resolves them (their real paths), so that a directory reached
// through a link has the settings of where it really lies.  A settings file
// that is a link is read where it leads: one that leads nowhere or round in
// a loop is a settings file that cannot be read, as bad as one that is not
// TOML.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_options.h"

namespace settings {

class SettingsLookup {
 public:
  // The nearest settings file of each directory.
  SettingsLookup() = default;
  // The settings file at path governs every file, wherever it lies; it is
  // read here.
  static SettingsLookup OneFile(const std::string& path);
  // No settings file governs any file.
  static SettingsLookup NoFile();
  // The lookup that options.source names.
  static SettingsLookup Of(const SettingsOptions& options);

  // The settings that govern the files of a directory, given as its real
  // path (absolute, no link, no "." or ".." in it, no closing '/').  Each
  // directory's answer is kept, so that each settings file is read once
  // and each directory looked at once, however many files lie in it and
  // below it.  The reference lives as long as the lookup.
  const SettingsFileResult& ForRealDirectory(const std::string& real_dir);

  // The same for the file at path (relative to the current directory, or
  // absolute; the current directory where path is empty) or for the
  // directory at path: the settings of its settings directory
  // (SettingsDirectoryOf).
  SettingsFileResult ForFile(const std::string& path);
  SettingsFileResult ForDirectory(const std::string& path);

  // The errors of the settings files read so far that are bad (not TOML, a
  // setting unknown or wrong), each once, in the order they were read.
  const std::vector<std::string>& BadFiles() const { return bad_files_; }

 private:
  enum class Mode { kNearest, kOneFile, kNoFile };

  SettingsFileResult ForPath(const std::string& path, bool is_directory);

  // The settings file that lies in the directory, if there is one.
  bool ReadIn(const std::string& real_dir, SettingsFileResult& found);

  Mode mode_ = Mode::kNearest;
  SettingsFileResult one_file_;  // kOneFile: its settings; kNoFile: none
  std::unordered_map<std::string, SettingsFileResult> by_directory_;
  std::vector<std::string> bad_files_;
};

// The real path of the directory whose settings govern what path names:
// the directory it lies in (path empty: the current directory), or itself
// where is_directory; where that is not there, the nearest directory above
// it that is, a directory that is not there holding no settings file.
// Empty where it cannot be found, with why in problem ("PATH: cannot find
// its directory: why").
std::string SettingsDirectoryOf(const std::string& path, bool is_directory,
                                std::string& problem);

}  // namespace settings
