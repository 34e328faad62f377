// Directory search by DOS wildcard pattern and attribute.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/host_path.h"
#include "dos/name_list.h"
#include "runtime/errors.h"
#include "text/strings.h"

namespace dos {

using runtime::FromErrno;
using runtime::kNoMoreFiles;
using runtime::kOk;
using runtime::kPathNotFound;

namespace {

struct PatternParts {
  std::string_view name;
  std::string_view ext;
};

// Name and extension: the extension follows the last dot.  "." and ".." are
// names without an extension, as the directory entries of DOS hold them.
PatternParts SplitPattern(std::string_view s) {
  if (s == "." || s == "..") return {s, {}};
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

std::string_view WithoutPadding(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One part of a pattern against one part of a name: '*' takes the rest of
// the part, '?' one character (or none once the name part has ended).
bool PartMatches(std::string_view name_pattern, std::string_view part) {
  std::size_t n = 0;
  for (const char m : name_pattern) {
    if (m == '*') return true;
    if (m == '?') {
      if (n < part.size()) ++n;
      continue;
    }
    if (n >= part.size() || text::UpCase(m) != text::UpCase(part[n]))
      return false;
    ++n;
  }
  return n == part.size();
}

bool IsHidden(std::string_view name) { return !name.empty() && name[0] == '.'; }

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// A host name holding a backslash or a colon (as unpacked archives leave
// them) cannot be named by any DOS path: reporting it would only make the
// caller fail on it.
bool IsNameable(std::string_view name) {
  return name.find_first_of("\\:") == std::string_view::npos;
}

// The host directory of the pattern's directory part.
int SearchDirectory(std::string_view dir_part, host::HostPlace& place,
                    const DirectoryListing* listing) {
  if (const int e = host::Resolve(dir_part, place, listing); e != kOk) return e;
  struct stat st;
  if (::stat(place.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return kPathNotFound;
  }
  return kOk;
}

// The entry as the search reports it, or false when the attribute excludes
// it (only ordinary files and, with kAttrDirectory, directories are found).
// dir_fd: the directory opened, or -1.
bool Entry(int dir_fd, const std::string& dir, const std::string& name,
           std::uint8_t attr, SearchRec& found) {
  struct stat st;
  // Looked up from the directory rather than along its whole path.
  if ((dir_fd >= 0 ? ::fstatat(dir_fd, name.c_str(), &st, 0)
                   : ::stat(host::Join(dir, name).c_str(), &st)) != 0) {
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    if ((attr & kAttrDirectory) == 0) return false;
    found.attr = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    found.attr = 0;
  } else {
    return false;
  }
  if ((st.st_mode & S_IWUSR) == 0) found.attr |= kAttrReadOnly;
  found.name = std::string(name);
  found.size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// A pattern without wildcards or blanks matches only names that equal it but
// for letter case, or equal it with a dot behind when it has no extension.
// With a listing of the directory, those are the candidates; the stat
// of each found entry (Entry) confirms it is still there.
bool NamesFromListing(const DirectoryListing* listing, const std::string& dir,
                      std::string_view name_pattern,
                      std::vector<std::string>& names) {
  if (name_pattern.empty() ||
      name_pattern.find_first_of("*? ") != std::string_view::npos ||
      IsHidden(name_pattern)) {
    return false;
  }
  if (listing == nullptr || !listing->Lists(dir)) return false;
  const std::string with_dot = std::string(name_pattern) + ".";
  for (const std::string_view candidate :
       {name_pattern, std::string_view(with_dot)}) {
    if (const std::vector<std::string>* v = listing->Variants(candidate)) {
      for (const std::string& n : *v) {
        if (!IsHidden(n) && IsNameable(n) && MatchesPattern(name_pattern, n)) {
          names.push_back(n);
        }
      }
    }
  }
  // The exact spelling may have come into being since the listing was read.
  struct stat st;
  if (std::find(names.begin(), names.end(), name_pattern) == names.end() &&
      ::lstat(host::Join(dir, name_pattern).c_str(), &st) == 0) {
    names.emplace_back(name_pattern);
  }
  return true;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const PatternParts m = SplitPattern(pattern);
  const PatternParts n = SplitPattern(name);
  return PartMatches(WithoutPadding(m.name), n.name) &&
         PartMatches(WithoutPadding(m.ext), n.ext);
}

int FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec,
              const DirectoryListing* listing) {
  rec.pending.clear();
  rec.next = 0;
  const std::size_t separator = path::DirectoryPart(pattern).size();
  const std::string_view name_pattern = pattern.substr(separator);
  host::HostPlace place;
  if (const int e =
          SearchDirectory(pattern.substr(0, separator), place, listing);
      e != kOk) {
    return e;
  }
  const bool dots = (attr & kAttrDirectory) != 0 && !place.is_root;
  std::vector<std::string> names;
  if (!NamesFromListing(listing, place.path, name_pattern, names)) {
    DIR* d = ::opendir(place.path.c_str());
    if (d == nullptr) return FromErrno(errno, kPathNotFound);
    while (const dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      if (IsHidden(n) && !(dots && IsDotEntry(n))) continue;
      if (!IsNameable(n)) continue;
      if (MatchesPattern(name_pattern, n)) names.emplace_back(n);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  const int dir_fd = names.size() < 2
                         ? -1
                         : ::open(place.path.c_str(), O_RDONLY | O_DIRECTORY |
                                                          O_NOCTTY | O_CLOEXEC);
  for (const std::string& n : names) {
    SearchRec found;
    if (Entry(dir_fd, place.path, n, attr, found)) {
      rec.pending.push_back(std::move(found));
    }
  }
  if (dir_fd >= 0) ::close(dir_fd);
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  if (rec.next >= rec.pending.size()) return kNoMoreFiles;
  const SearchRec& found = rec.pending[rec.next++];
  rec.name = found.name;
  rec.attr = found.attr;
  rec.size = found.size;
  return kOk;
}

}  // namespace dos
