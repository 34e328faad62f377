// Locks that keep the programs from working in one directory at the same
// time: a batch run, a rewrite or listing of morandex and a keyword file's
// write-back each hold the lock of the directories whose files they replace,
// so that concurrent programs neither meet on a work file nor replace each
// other's files.  The lock is an flock on the directory itself: no lock file
// is left in the user's directory, and the kernel drops the lock when the
// program ends in whatever way.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/status.h"

namespace dos {

// How long a program waits for a lock that another holds before it gives up.
inline constexpr int kLockWaitMs = 2000;

class DirectoryLocks {
 public:
  DirectoryLocks() = default;
  ~DirectoryLocks() { ReleaseAll(); }
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;

  // Takes the lock of the directory host_dir, or holds it once more where
  // this program holds it already.  When another program holds it for
  // longer than kLockWaitMs: kLockViolation at "Lock", and nothing taken.
  // A directory that cannot be opened, or a file system that has no such
  // locks, is worked in without one.
  runtime::Status Add(const std::string& host_dir);
  // The same for the directory the file of a DOS path lies in, where the
  // path leads anywhere.
  runtime::Status AddDirectoryOf(std::string_view dos_path);
  void ReleaseAll();

 private:
  std::vector<std::pair<dev_t, ino_t>> held_;
};

// The directory part of a host path ("." for a plain name).
std::string DirectoryOf(const std::string& host_path);

}  // namespace dos
