// Drives, the current directory per drive, and DOS paths resolved to host
// paths with case-insensitive lookup of each component.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/host_path.h"
#include "dos/name_list.h"
#include "runtime/errors.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace dos {

using runtime::FromErrno;
using runtime::kInvalidDrive;
using runtime::kOk;
using runtime::kPathNotFound;

namespace {

constexpr int kDriveCount = 26;
constexpr int kNoDrive = path::kNoDrive;

struct DriveTable {
  // Read from the environment once, before anything else of the table:
  // threads that resolve paths at once find it read, and only the program's
  // own thread changes the current drive and directories (ChDir).
  std::atomic<bool> loaded{false};
  std::array<std::string, kDriveCount> root_dir;  // host root; empty: no drive
  // The current directory of each drive other than the current one (host
  // path); the current drive's is the process's working directory.
  std::array<std::string, kDriveCount> directory;
  int current = kNoDrive;
};

// Never destroyed: threads of a run that is ending may still resolve paths.
DriveTable& DriveState() {
  static auto* const state = new DriveTable;
  return *state;
}

std::mutex& DriveLoading() {
  static auto* const loading = new std::mutex;
  return *loading;
}

// The current directory while a WorkingDirectoryFixed lives, else null.
std::atomic<const std::string*> fixed_cwd{nullptr};

std::string AskedCwd() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return {};
  return buf;
}

std::string HostCwd() {
  if (const std::string* fixed = fixed_cwd.load(std::memory_order_acquire)) {
    return *fixed;
  }
  return AskedCwd();
}

// Whether path lies in the tree below root (root itself included).
bool IsUnder(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string RootOf(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  char buf[PATH_MAX];
  if (::realpath(value, buf) == nullptr) return {};
  struct stat st;
  if (::stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return buf;
}

// Reads the drive mapping when it is first needed; the drive whose root
// holds the working directory (the deepest root) becomes current.
void LoadDrives(DriveTable& drives) {
  drives.current = kNoDrive;
  const std::string cwd = HostCwd();
  std::size_t deepest = 0;
  for (int d = 0; d < kDriveCount; ++d) {
    const std::string var =
        std::string("DOSDRIVE_") + static_cast<char>('A' + d);
    drives.root_dir[d] = RootOf(std::getenv(var.c_str()));
    drives.directory[d] = drives.root_dir[d];
    if (drives.root_dir[d].empty() || !IsUnder(cwd, drives.root_dir[d]))
      continue;
    if (drives.current == kNoDrive || drives.root_dir[d].size() > deepest) {
      drives.current = d;
      deepest = drives.root_dir[d].size();
    }
  }
}

DriveTable& Drives() {
  DriveTable& drives = DriveState();
  if (drives.loaded.load(std::memory_order_acquire)) return drives;
  const std::lock_guard lock(DriveLoading());
  if (!drives.loaded.load(std::memory_order_relaxed)) {
    LoadDrives(drives);
    drives.loaded.store(true, std::memory_order_release);
  }
  return drives;
}

bool Exists(const DriveTable& drives, int d) {
  return !drives.root_dir[d].empty();
}

// The current directory of drive d as a host path.
std::string DriveDir(const DriveTable& drives, int d) {
  if (d == drives.current) {
    std::string cwd = HostCwd();
    if (IsUnder(cwd, drives.root_dir[d])) return cwd;
  }
  return drives.directory[d];
}

int DriveOf(std::string_view dos_path) { return path::DriveOf(dos_path); }

// A host place as a floor that ".." never leaves and the components below.
struct Anchor {
  std::string floor;
  std::vector<std::string> parts;

  std::string path() const {
    std::string p = floor;
    for (const std::string& t : parts) p = host::Join(p, t);
    return p;
  }
};

Anchor AnchorIn(const std::string& floor, const std::string& path) {
  Anchor a{floor, {}};
  std::size_t i = floor == "/" ? 1 : floor.size() + 1;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) a.parts.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return a;
}

// Whether a path with a leading "/" names a host place rather than one below
// the current drive's root: GetDir shows a directory outside every drive as
// its host path, and such a path must lead back there.  It does when its first
// component exists on the host but not in the drive's root.
bool IsHostPath(std::string_view rest, const std::string& drive_root) {
  std::size_t i = 1;
  while (i < rest.size() && !path::IsSeparator(rest[i])) ++i;
  const std::string_view first = rest.substr(1, i - 1);
  if (first.empty() || first == "." || first == "..") return false;
  return host::FindEntry(drive_root, first).empty() &&
         !host::FindEntry("/", first).empty();
}

// Where the path starts: a drive's root or current directory, the current
// drive's root, the host root, or the working directory.
int from(std::string_view& rest, Anchor& anchor) {
  const DriveTable& drives = Drives();
  const int d = DriveOf(rest);
  if (d != kNoDrive) {
    if (!Exists(drives, d)) return kInvalidDrive;
    rest.remove_prefix(2);
    const std::string& root = drives.root_dir[d];
    anchor = (!rest.empty() && path::IsSeparator(rest[0]))
                 ? Anchor{root, {}}
                 : AnchorIn(root, DriveDir(drives, d));
    return kOk;
  }
  const bool has_drive = drives.current != kNoDrive;
  if (!rest.empty() && path::IsSeparator(rest[0])) {
    anchor = Anchor{has_drive ? drives.root_dir[drives.current] : "/", {}};
    if (has_drive && rest[0] == '/' && IsHostPath(rest, anchor.floor)) {
      anchor = Anchor{"/", {}};
    }
    return kOk;
  }
  const std::string cwd = HostCwd();
  if (cwd.empty()) return kPathNotFound;
  const bool under_drive =
      has_drive && IsUnder(cwd, drives.root_dir[drives.current]);
  anchor = AnchorIn(under_drive ? drives.root_dir[drives.current] : "/", cwd);
  return kOk;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

namespace host {

bool SameName(std::string_view entry, std::string_view name) {
  if (SameLetters(entry, name)) return true;
  const bool ascii = std::all_of(entry.begin(), entry.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
  return !ascii &&
         cp437::NameUpper(cp437::FromHostName(entry)) == cp437::NameUpper(name);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (text::UpCase(a[i]) != text::UpCase(b[i])) return false;
  }
  return true;
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string p = dir;
  if (p.empty() || p.back() != '/') p += '/';
  p += name;
  return p;
}

std::string FindEntry(const std::string& dir, std::string_view name,
                      HostPlace* findings, const DirectoryListing* listing,
                      LastName last) {
  HostPlace unused;
  HostPlace& b = findings != nullptr ? *findings : unused;
  b.last = LookupResult::kUnknown;
  const bool listed = listing != nullptr && listing->Lists(dir);
  if (listed && last == LastName::kToCreate) {
    b.error = ENOENT;  // as far as this lookup knows
  } else if (::lstat(Join(dir, name).c_str(), &b.lst) == 0) {
    b.last = LookupResult::kPresent;
    return std::string(name);
  } else {
    b.error = errno;
  }
  std::string best;
  if (listed) {
    // The listing names the candidates; the disk confirms them.  The exact
    // spelling has just been asked for, or is left to the creation.
    if (const std::vector<std::string>* v = listing->Variants(name)) {
      struct stat st;
      for (const std::string& n : *v) {
        if (n != name && (best.empty() || n < best) &&
            ::lstat(Join(dir, n).c_str(), &st) == 0) {
          best = n;
          b.lst = st;
        }
      }
    }
    b.last = best.empty() ? LookupResult::kMissing : LookupResult::kPresent;
    return best;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d != nullptr) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      if (SameName(n, name) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
  }
  // A name found in the scan has not been looked at alone.
  b.last = best.empty() ? LookupResult::kMissing : LookupResult::kUnknown;
  return best;
}

int Resolve(std::string_view dos_path, HostPlace& place,
            const DirectoryListing* listing, LastName last_name) {
  std::string_view rest = dos_path;
  Anchor anchor;
  // What the lookup learns holds for the last name looked up, and so for the
  // place as long as no ".." leads away from it.
  place.last = LookupResult::kUnknown;
  if (const int e = from(rest, anchor); e != kOk) return e;
  const std::vector<std::string_view> parts = path::Components(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!anchor.parts.empty()) anchor.parts.pop_back();
      place.last = LookupResult::kUnknown;
      continue;
    }
    const std::string dir = anchor.path();
    std::string entry = FindEntry(dir, part, &place, listing,
                                  last ? last_name : LastName::kAny);
    if (entry.empty()) {
      if (!last) return kPathNotFound;
      entry = part;  // a new name keeps the caller's spelling
    } else if (!last && !IsDirectory(Join(dir, entry))) {
      return kPathNotFound;
    }
    anchor.parts.push_back(std::move(entry));
  }
  place.path = anchor.path();
  place.is_root = anchor.parts.empty();
  return kOk;
}

}  // namespace host

int ResolvePath(std::string_view dos_path, std::string& host_path,
                const DirectoryListing* listing) {
  host::HostPlace place;
  const int e = host::Resolve(dos_path, place, listing);
  if (e == kOk) host_path = std::move(place.path);
  return e;
}

std::string SpelledOnDisk(std::string_view dos_path) {
  std::string_view rest = dos_path;
  Anchor anchor;
  if (from(rest, anchor) != kOk) return std::string(dos_path);
  // What stands before each name is copied as given.
  std::size_t copied = dos_path.size() - rest.size();
  std::string spelled(dos_path.substr(0, copied));
  for (const std::string_view part : path::Components(rest)) {
    const auto at = static_cast<std::size_t>(part.data() - dos_path.data());
    spelled += dos_path.substr(copied, at - copied);
    copied = at;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!anchor.parts.empty()) anchor.parts.pop_back();
      continue;
    }
    std::string entry = host::FindEntry(anchor.path(), part);
    if (entry.empty()) break;
    spelled += cp437::FromHostName(entry);
    copied = at + part.size();
    anchor.parts.push_back(std::move(entry));
  }
  spelled += dos_path.substr(copied);
  return spelled;
}

namespace {

// A host directory as GetDir shows it while drive d is current: the drive,
// a colon and the path below its root, or the host path where it lies under
// no drive (or d is none).
std::string Shown(const DriveTable& drives, int d, const std::string& host) {
  if (d == kNoDrive || !IsUnder(host, drives.root_dir[d])) return host;
  std::string dir = {static_cast<char>('A' + d), ':', '\\'};
  for (const std::string& part : AnchorIn(drives.root_dir[d], host).parts) {
    if (dir.back() != '\\') dir += '\\';
    dir += part;
  }
  return dir;
}

}  // namespace

std::string GetDir() {
  const DriveTable& drives = Drives();
  return Shown(drives, drives.current, HostCwd());
}

int ShownDirectory(std::string_view dos_dir, std::string& shown) {
  const DriveTable& drives = Drives();
  const int d = DriveOf(dos_dir);
  if (d != kNoDrive && !Exists(drives, d)) return kInvalidDrive;
  if (d != kNoDrive && dos_dir.size() == 2) {
    // "D:" alone: D's own current directory, or its root where that has
    // gone, as ChDir takes it.
    const std::string there = DriveDir(drives, d);
    shown = Shown(drives, d, IsDirectory(there) ? there : drives.root_dir[d]);
    return kOk;
  }
  host::HostPlace place;
  if (const int e = host::Resolve(dos_dir, place); e != kOk) return e;
  if (!IsDirectory(place.path)) return kPathNotFound;
  shown = Shown(drives, d == kNoDrive ? drives.current : d, place.path);
  return kOk;
}

namespace {

// Makes host_dir the working directory and drive d (or none) current.
int ChangeTo(DriveTable& drives, int d, const std::string& host_dir) {
  if (!IsDirectory(host_dir)) return kPathNotFound;
  const std::string old_cwd = HostCwd();
  if (::chdir(host_dir.c_str()) != 0) return FromErrno(errno, kPathNotFound);
  if (d != drives.current && drives.current != kNoDrive &&
      IsUnder(old_cwd, drives.root_dir[drives.current])) {
    drives.directory[drives.current] = old_cwd;
  }
  drives.current = d;
  return kOk;
}

}  // namespace

int ChDir(std::string_view dos_path, Disk& disk) {
  if (dos_path.empty()) return kOk;
  if (const int f = disk.Allow(Op::kChDir, dos_path); f != kOk) return f;
  DriveTable& drives = Drives();
  const int d = DriveOf(dos_path);
  if (d != kNoDrive && !Exists(drives, d)) return kInvalidDrive;
  if (d != kNoDrive && dos_path.size() == 2) {
    // "D:" alone: back to D's own current directory, or to its root when
    // that directory has gone meanwhile.
    if (ChangeTo(drives, d, DriveDir(drives, d)) == kOk) return kOk;
    return ChangeTo(drives, d, drives.root_dir[d]);
  }
  host::HostPlace place;
  if (const int e = host::Resolve(dos_path, place); e != kOk) return e;
  return ChangeTo(drives, d == kNoDrive ? drives.current : d, place.path);
}

WorkingDirectoryFixed::WorkingDirectoryFixed()
    : cwd_(AskedCwd()), before_(fixed_cwd.load()) {
  // A directory that cannot be told is asked for each time, as without.
  if (!cwd_.empty()) fixed_cwd.store(&cwd_, std::memory_order_release);
}

WorkingDirectoryFixed::~WorkingDirectoryFixed() { fixed_cwd.store(before_); }

void ResetDrives() {
  const std::lock_guard lock(DriveLoading());
  DriveTable& drives = DriveState();
  drives.root_dir = {};
  drives.directory = {};
  drives.current = kNoDrive;
  drives.loaded.store(false, std::memory_order_release);
}

}  // namespace dos
