/*
 * Finds the settings that govern a path. ForFile and ForDirectory go through ForPath, which first
 * turns the path into the real path of a directory that exists, then asks ForRealDirectory, which
 * climbs towards the root until ReadIn meets a settings file. Answers are kept in by_directory_
 * and the errors of bad settings files in bad_files_. A lookup made by OneFile or NoFile skips the
 * climb and answers from one_file_.
 */
#include "settings/settings_lookup.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>

namespace settings {
namespace {

// The root already ends in '/', so "/" and "kavendor.toml" give "/kavendor.toml", not a doubled
// slash.
std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// The parent of a real directory path; the root has none.
bool ParentOf(const std::string& real_dir, std::string& parent) {
  if (real_dir.size() <= 1) return false;
  const std::size_t slash = real_dir.rfind('/');
  // "/a/b" gives "/a"; "/a" has its one slash at 0, where substr would give an empty string
  // instead of the root.
  parent = slash == 0 ? std::string("/") : real_dir.substr(0, slash);
  return true;
}

}  // namespace

SettingsLookup SettingsLookup::OneFile(const std::string& path) {
  SettingsLookup lookup;
  lookup.mode_ = Mode::kOneFile;
  lookup.one_file_ = ReadSettingsFile(path);
  if (!lookup.one_file_.error.empty()) {
    // Recorded at once, so that CheckSetup can report the file before any path is looked up.
    lookup.bad_files_.push_back(lookup.one_file_.error);
  }
  return lookup;
}

SettingsLookup SettingsLookup::NoFile() {
  SettingsLookup lookup;
  lookup.mode_ = Mode::kNoFile;
  return lookup;
}

SettingsLookup SettingsLookup::Of(const SettingsOptions& options) {
  switch (options.source) {
    case SettingsSource::kOneFile:
      return OneFile(options.config_file);
    case SettingsSource::kNone:
      return NoFile();
    case SettingsSource::kNearest:
      break;
  }
  return SettingsLookup();
}

// True for a bad file as well: its error then governs, and the climb does not go on to a good file
// further up.
bool SettingsLookup::ReadIn(const std::string& real_dir,
                            SettingsFileResult& found) {
  for (const std::string_view name :
       {kSettingsFileName, kHiddenSettingsFileName}) {
    const std::string path = Join(real_dir, name);
    // A link is taken for the file it leads to: one that leads nowhere, or
    // round in a loop, is a settings file that cannot be read.
    struct stat st;
    // Other failures, such as EACCES, fall through to the read instead of being taken for "no file
    // here".
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      // A directory deeper than the system's paths reach cannot be looked
      // in, nor can a file in it be opened: it takes the settings above it.
      if (errno == ENAMETOOLONG) return false;
    }
    found = ReadSettingsFile(path);
    if (!found.error.empty()) bad_files_.push_back(found.error);
    return true;
  }
  return false;
}

const SettingsFileResult& SettingsLookup::ForRealDirectory(
    const std::string& real_dir) {
  if (mode_ != Mode::kNearest) return one_file_;
  if (const auto it = by_directory_.find(real_dir); it != by_directory_.end()) {
    return it->second;
  }
  SettingsFileResult result;
  std::string parent;
  if (!ReadIn(real_dir, result) && ParentOf(real_dir, parent)) {
    // Each level passed on the way up stores its own answer: with the file in /p, asking for
    // /p/a/b fills /p, /p/a and /p/a/b.
    result = ForRealDirectory(parent);
  }
  // References into an unordered_map survive a rehash, so those handed out earlier stay good as
  // entries are added.
  return by_directory_.emplace(real_dir, std::move(result)).first->second;
}

SettingsFileResult SettingsLookup::ForFile(const std::string& path) {
  return ForPath(path, false);
}

SettingsFileResult SettingsLookup::ForDirectory(const std::string& path) {
  return ForPath(path, true);
}

SettingsFileResult SettingsLookup::ForPath(const std::string& path,
                                           bool is_directory) {
  if (mode_ != Mode::kNearest) return one_file_;
  SettingsFileResult unknown;
  const std::string real =
      SettingsDirectoryOf(path, is_directory, unknown.error);
  if (real.empty()) return unknown;
  return ForRealDirectory(real);
}

std::string SettingsDirectoryOf(const std::string& path, bool is_directory,
                                std::string& problem) {
  namespace fs = std::filesystem;
  fs::path dir = is_directory ? fs::path(path) : fs::path(path).parent_path();
  for (;;) {
    // parent_path of a bare "x.pas" is empty, which realpath would refuse.
    if (dir.empty()) dir = ".";
    char real[PATH_MAX];
    if (::realpath(dir.c_str(), real) != nullptr) return real;
    const bool missing =
        errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
    // Any other error, such as a loop of links, ends the search, since a directory further up need
    // not be where the path leads. The root is its own parent, and "." is the last step of a
    // relative path; without these two tests the loop would not end.
    if (!missing || dir == "." || dir == dir.parent_path()) {
      problem = path + ": cannot find its directory: " + std::strerror(errno);
      return {};
    }
    dir = dir.parent_path();
  }
}

}  // namespace settings
