// DOS file services on POSIX: drives, the current directory, paths,
// directory search and the flush of a file system.
//
// Paths: "\" and "/" both separate.  A drive letter maps to a host directory
// through the environment variable DOSDRIVE_<letter>; an unset variable means
// the drive does not exist.  Each component of a path is found
// case-insensitively when its exact spelling does not exist, so a created or
// renamed file keeps the spelling it already has on disk; a name in code
// page 437 (as typed on the screen) also finds the entry whose UTF-8 name the
// screen shows so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/disk.h"

namespace dos {

class DirectoryListing;

// Attributes of the directory search.
constexpr std::uint8_t kAttrReadOnly = 0x01;
constexpr std::uint8_t kAttrHidden = 0x02;
constexpr std::uint8_t kAttrDirectory = 0x10;
constexpr std::uint8_t kAttrArchive = 0x20;

// The host path a DOS path names, each existing component spelled as on
// disk (the exact spelling if it exists, else the first entry in byte order
// that differs only in letter case); the last component keeps the caller's
// spelling when no entry of that name exists yet.  ".." never climbs above
// the root of a drive.  Returns kOk, kInvalidDrive or kPathNotFound (a
// directory part that does not exist).  A listing of a directory on the way
// names its candidates in place of a scan (dos/name_list.h).
int ResolvePath(std::string_view dos_path, std::string& host_path,
                const DirectoryListing* listing = nullptr);

// The DOS path with every name of it that the disk holds spelled as the
// disk spells it (the entry ResolvePath finds, as the screen shows it), for
// a message about the file: "temp.pas" for TEMP.PAS where the disk holds
// temp.pas.  The drive, the separators, "." and "..", and the names from
// the first one the disk does not hold stay as given.
std::string SpelledOnDisk(std::string_view dos_path);

// The current directory of the current drive ("C:\TP\PROGRAMM"), or the host
// path where the current directory lies under no mapped drive.
std::string GetDir();
// A directory as GetDir would show it were ChDir(dos_dir) to make it current
// (the current directory of a drive for "D:" alone), without changing
// anything: threads may ask it.  kInvalidDrive, kPathNotFound (no such
// directory) or kOk.
int ShownDirectory(std::string_view dos_dir, std::string& shown);
// Changes the current directory; a leading drive letter and colon also
// changes the current drive ("D:" alone goes back to D's own current
// directory).  An empty path changes nothing; a failure (kPathNotFound,
// kInvalidDrive) changes neither the drive nor the directory.
int ChDir(std::string_view dos_path, Disk& disk = HostDisk());

// While it lives, the current directory is the one it found when it was
// made: the lookups of relative paths (of any thread) take it from here
// instead of asking the system each time.  For a run that works in the
// directories it found.  REQUIRES: nothing changes the current directory
// meanwhile.
class WorkingDirectoryFixed {
 public:
  WorkingDirectoryFixed();
  ~WorkingDirectoryFixed();
  WorkingDirectoryFixed(const WorkingDirectoryFixed&) = delete;
  WorkingDirectoryFixed& operator=(const WorkingDirectoryFixed&) = delete;

 private:
  std::string cwd_;
  const std::string* before_;
};

// Forgets the drive state (current drive, current directory per drive) so
// that it is worked out afresh from the environment; for tests.
void ResetDrives();

// Directory search by DOS wildcard pattern and attribute.  The pattern may
// hold a directory part.  Attribute 0 finds ordinary files (read-only ones
// included); kAttrDirectory also finds directories.  Names beginning with "."
// are hidden and not found (apart from the "." and ".." entries, which a
// directory search finds below the root).  Names come whole, as the directory
// holds them, in byte order.
struct SearchRec {
  std::string name;
  std::uint8_t attr = 0;
  std::uint64_t size = 0;
  // The matches FindFirst collected, delivered one by one.
  std::vector<SearchRec> pending;
  std::size_t next = 0;
};
// A listing of the searched directory names the candidates of a pattern
// without wildcards in place of a scan.
int FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec,
              const DirectoryListing* listing = nullptr);
int FindNext(SearchRec& rec);

// Whether a file name matches a DOS wildcard pattern; exposed for tests.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// Writes everything the file system holding the directory host_dir keeps
// in memory to its disk: once at the end of a run, since a flush of each
// file would cost more than the whole rewrite.
int FlushFileSystem(const std::string& host_dir, Disk& disk = HostDisk());

struct Date {
  unsigned day, month, year;
};
Date GetDate();

}  // namespace dos
