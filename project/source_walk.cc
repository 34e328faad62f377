#include "project/source_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include "project/git_ignores.h"
#include "settings/exclude_glob.h"
#include "text/split_text.h"

namespace project {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirCloser>;

struct Entry {
  std::string name;
  bool is_directory = false;
};

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// Whether a walk leaves out what git ignores in a directory that the
// settings govern: the command line says, else the settings file, else it
// does.
bool RespectsGitignore(const settings::FileSettings* file,
                       const settings::GivenSettings& command_line) {
  constexpr std::size_t kIndex = settings::SettingIndex("respect_gitignore");
  if (const auto given = settings::ValueGiven<kIndex>(command_line)) {
    return *given;
  }
  if (file != nullptr) {
    if (const auto given = settings::ValueGiven<kIndex>(file->given)) {
      return *given;
    }
  }
  return true;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                    [](char e, char n) {
                      return e == (n >= 'A' && n <= 'Z' ? n - 'A' + 'a' : n);
                    });
}

// The kind of an entry, without following a link; false for an entry the
// walk passes over (a link, a pipe, a device, a socket, a vanished one).
bool WalkedKind(int dir_fd, const dirent& d, bool& is_directory) {
  unsigned char type = d.d_type;
  if (type == DT_UNKNOWN) {
    struct stat st;
    if (::fstatat(dir_fd, d.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return false;
    type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
  }
  is_directory = type == DT_DIR;
  return type == DT_DIR || type == DT_REG;
}

// The entries of the directory a walk takes, in byte order of their names.
bool ReadEntries(DIR* dir, std::vector<Entry>& entries) {
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (d == nullptr) break;
    Entry e{d->d_name};
    if (e.name.front() == '.' ||
        !WalkedKind(::dirfd(dir), *d, e.is_directory)) {
      continue;
    }
    entries.push_back(std::move(e));
  }
  if (errno != 0) return false;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

// Where a directory stands in the walk: its path as the output names it,
// its real path, and its path below the directory named (empty there).
struct Place {
  std::string shown;
  std::string real;
  std::string below;
};

class Walk {
 public:
  Walk(settings::SettingsLookup& lookup,
       const settings::GivenSettings& command_line,
       std::vector<SourceEntry>& out)
      : lookup_(lookup), command_line_(command_line), out_(out) {}

  void Named(const std::string& arg) {
    struct stat st;
    if (::stat(arg.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) {
        out_.push_back({SourceEntry::Kind::kMissing, arg, nullptr, ""});
      } else {
        const int error = errno;
        Error(arg + ": " + std::strerror(error), error);
      }
    } else if (S_ISDIR(st.st_mode)) {
      NamedDirectory(arg);
    } else if (const settings::SettingsFileResult s = lookup_.ForFile(arg);
               Governs(s)) {
      out_.push_back({SourceEntry::Kind::kFile, arg, s.settings, ""});
    }
  }

 private:
  void NamedDirectory(const std::string& arg) {
    char real[PATH_MAX];
    const int fd = ::open(arg.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::realpath(arg.c_str(), real) == nullptr) {
      CannotRead(arg);
      if (fd >= 0) ::close(fd);
      return;
    }
    root_ = arg;
    prefix_ = WalkedPrefix(arg);
    ignores_.reset();
    Walked(fd, {arg, real, ""});
  }

  // What git ignores below the directory named, asked once, where a
  // directory of it first needs to know.
  const GitIgnores& Ignores() {
    if (!ignores_) ignores_ = GitIgnores::Below(root_);
    return *ignores_;
  }

  // Walks the directory open on fd, which it closes.
  void Walked(int fd, const Place& place) {
    Directory dir(::fdopendir(fd));
    if (dir == nullptr) {
      CannotRead(place.shown);
      ::close(fd);
      return;
    }
    const settings::SettingsFileResult& governing =
        lookup_.ForRealDirectory(place.real);
    if (!Governs(governing)) return;
    std::vector<Entry> entries;
    if (!ReadEntries(dir.get(), entries)) {
      CannotRead(place.shown);
      return;
    }
    const bool gitignore =
        RespectsGitignore(governing.settings.get(), command_line_);
    for (const Entry& e : entries) {
      const std::string child_real = Join(place.real, e.name);
      if (governing.settings != nullptr &&
          settings::IsExcluded(*governing.settings, child_real,
                               e.is_directory)) {
        continue;
      }
      const std::string below = Join(place.below, e.name);
      if (gitignore && Ignores().Ignores(below, e.is_directory)) continue;
      const std::string shown = Join(prefix_, below);
      if (e.is_directory) {
        Entered(::dirfd(dir.get()), e.name, {shown, child_real, below});
      } else if (IsPascalSourceName(e.name)) {
        out_.push_back(
            {SourceEntry::Kind::kFile, shown, governing.settings, ""});
      }
    }
  }

  // A directory below one walked, opened from it and never through a link,
  // however the path changes meanwhile.
  void Entered(int parent_fd, const std::string& name, const Place& place) {
    const int fd = ::openat(parent_fd, name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      CannotRead(place.shown);
      return;
    }
    Walked(fd, place);
  }

  // Whether the settings may govern files: a bad settings file is reported
  // at the first thing it governs.
  bool Governs(const settings::SettingsFileResult& settings) {
    if (settings.error.empty()) return true;
    if (reported_.insert(settings.error).second) Error(settings.error);
    return false;
  }

  void CannotRead(const std::string& path) {
    const int error = errno;
    Error(path + ": cannot read the directory: " + std::strerror(error), error);
  }

  void Error(std::string message, int error_number = 0) {
    out_.push_back({SourceEntry::Kind::kError, "", nullptr, std::move(message),
                    error_number});
  }

  settings::SettingsLookup& lookup_;
  const settings::GivenSettings& command_line_;
  std::vector<SourceEntry>& out_;
  std::set<std::string> reported_;  // the bad settings files' errors
  // The directory named that is being walked, as named and as the paths
  // below it begin, and what git ignores in it once asked.
  std::string root_;
  std::string prefix_;
  std::optional<GitIgnores> ignores_;
};

}  // namespace

std::string WalkedPrefix(std::string_view arg) {
  while (arg.starts_with("./")) {
    arg.remove_prefix(2);
    while (arg.starts_with('/')) arg.remove_prefix(1);
  }
  return arg == "." ? "" : std::string(arg);
}

bool IsPascalSourceName(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kEndings = {
      ".pas", ".pp", ".p", ".inc", ".lpr", ".dpr", ".dpk"};
  return std::any_of(
      kEndings.begin(), kEndings.end(),
      [name](std::string_view e) { return EndsWithIgnoringCase(name, e); });
}

bool WalkPassesOver(const std::string& path, settings::SettingsLookup& lookup) {
  char real[PATH_MAX];
  if (::realpath(".", real) == nullptr) return false;
  std::string dir = real;
  const std::vector<std::string> names = text::NonEmptyParts(path, '/');
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool is_directory = i + 1 < names.size();
    const std::string child = Join(dir, names[i]);
    const settings::SettingsFileResult& governing =
        lookup.ForRealDirectory(dir);
    if (governing.settings != nullptr &&
        settings::IsExcluded(*governing.settings, child, is_directory)) {
      return true;
    }
    if (is_directory) {
      if (::realpath(child.c_str(), real) == nullptr) return false;
      dir = real;
    }
  }
  return false;
}

std::vector<SourceEntry> WalkSources(
    const std::vector<std::string>& args, settings::SettingsLookup& lookup,
    const settings::GivenSettings& command_line) {
  std::vector<SourceEntry> out;
  Walk walk(lookup, command_line, out);
  for (const std::string& arg : args) walk.Named(arg);
  return out;
}

}  // namespace project
