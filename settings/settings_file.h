// A settings file of a source tree: the defaults of the formatter for the
// files below the directory it lies in, in TOML:
//
//   case = "G"              # "U", "N", "G" or "K", as --case
//   indent = false          # as --no-indent when false
//   compact = true          # as --compact
//   umlauts = true          # as --umlauts
//   keys = "tools/TP.KEY"   # as --keys, relative to the settings file
//   exclude = ["old/**", "**/*.inc"]  # globs, see exclude_glob.h
//
// Every setting may be left out; any other key, a value of another type or
// a value out of range makes the file bad, and a bad file is an error, not
// a file without settings.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "settings/given_settings.h"

namespace settings {

// The two names a settings file may have.  Where a directory holds both,
// kavendor.toml governs and .kavendor.toml is not read: the one that a
// listing of the directory shows is the one in force.
inline constexpr std::string_view kSettingsFileName = "kavendor.toml";
inline constexpr std::string_view kHiddenSettingsFileName = ".kavendor.toml";

// What a settings file says: the settings it gives, each of origin this
// file; a setting it leaves out is not given, so that the built-in default
// fills it in, and the command line may override each one.
struct FileSettings {
  std::string path;       // the file, as it was read
  std::string directory;  // its directory, as a real path
  // The keyword file, where given, is a host path: the value joined to
  // directory, or as it is where it is an absolute path.  The exclude
  // globs are as written.
  GivenSettings given;
};

struct SettingsFileResult {
  // The settings, shared by every file they govern; null where there are
  // none (no settings file, or an error).
  std::shared_ptr<const FileSettings> settings;
  // One line without a line end: "PATH:LINE: what is wrong" for a bad file
  // (the line of the offending key, or where the text stops being TOML),
  // "PATH: why" for a file that cannot be read.  Empty if none.
  std::string error;
};

// The settings of text, read from the file path in directory (a real path).
SettingsFileResult ParseSettings(std::string_view text, const std::string& path,
                                 const std::string& directory);

// Reads the settings file at path.  Refused: anything but an ordinary file
// (opened without waiting on a pipe or a device) and a file over 1 MiB.
SettingsFileResult ReadSettingsFile(const std::string& path);

}  // namespace settings
