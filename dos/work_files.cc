#include "dos/work_files.h"

#include <unistd.h>

#include <climits>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "dos/files.h"
#include "runtime/errors.h"
#include "runtime/signals.h"

namespace dos {

namespace {

// The work files created in this run and not yet put in place.  A fixed
// table of plain memory, so that a signal handler that ends the program at
// once can remove them too: a slot is filled before it is marked used and
// marked unused before it is reused.  More unfinished files than slots at
// once do not happen (a pass's TEMP.PAS and a listing's or a keyword file's
// NAME.$$$); one that finds no slot, or whose path does not fit, is left
// where it is as any other file the program did not create.
struct Unfinished {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
  dev_t dev;
  ino_t ino;
};
static_assert(std::atomic<bool>::is_always_lock_free);

Unfinished unfinished_files[8];

void Forget(const std::string& host_path) {
  for (Unfinished& f : unfinished_files) {
    if (f.used.load() && host_path == f.path) f.used.store(false);
  }
}

}  // namespace

// Only async-signal-safe calls: also run from a signal handler.
void RemoveUnfinishedWorkFiles() {
  for (Unfinished& f : unfinished_files) {
    if (!f.used.load()) continue;
    struct stat st;
    if (::lstat(f.path, &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino) {
      ::unlink(f.path);
    }
    f.used.store(false);
  }
}

namespace {

// The same file in the same state: nothing has been written to it or put
// in its place since st_then was taken.
bool SameVersion(const struct stat& now, const struct stat& then) {
  return now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
         now.st_size == then.st_size &&
         now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

}  // namespace

int TakeOwnerAndMode(int fd, const struct stat& created,
                     const struct stat& replaced) {
  bool owner_kept = created.st_uid == replaced.st_uid;
  bool group_kept = created.st_gid == replaced.st_gid;
  if (!owner_kept || !group_kept) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) {
      owner_kept = group_kept = true;
    } else if (!group_kept &&
               ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0) {
      group_kept = true;
    }
  }
  mode_t mode = replaced.st_mode & 07777;
  if (!owner_kept) mode &= ~(S_ISUID | S_ISGID);
  if (!group_kept) mode &= ~S_ISGID;
  if (::fchmod(fd, mode) != 0) return FromErrno(errno, kAccessDenied);
  return kOk;
}

void TrackWorkFile(const std::string& host_path, const struct stat& st) {
  SetFatalCleanup(RemoveUnfinishedWorkFiles);
  signals::SetAbruptEndCleanup(RemoveUnfinishedWorkFiles);
  Forget(host_path);
  if (host_path.size() >= PATH_MAX) return;
  for (Unfinished& f : unfinished_files) {
    if (f.used.load()) continue;
    host_path.copy(f.path, host_path.size());
    f.path[host_path.size()] = '\0';
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.used.store(true);
    return;
  }
}

void PutInPlace(const TextFile& work, const TextFile& original,
                std::string_view check_step, std::string_view rename_step) {
  // A second signal must not end the program between the checks and the
  // rename they allow.
  const signals::HoldSignals together;
  Check(AskFaultHook(Op::kErase, original.Name()), check_step);
  Check(AskFaultHook(Op::kRename, work.Name()), rename_step);
  const std::string& name = original.HostPath();
  struct stat now;
  if (::stat(name.c_str(), &now) != 0) {
    if (errno == ENOENT) Fatal(kSharingViolation, rename_step);
    Fatal(FromErrno(errno, kAccessDenied), check_step);
  }
  if (S_ISDIR(now.st_mode) || (now.st_mode & S_IWUSR) == 0) {
    Fatal(kAccessDenied, check_step);  // read-only for every user, as DOS shows it
  }
  if (!SameVersion(now, original.Opened())) Fatal(kSharingViolation, rename_step);
  RenameOver(work, name, rename_step);
}

namespace {

// What holds the name of a file made from another now: nothing (false), or
// an ordinary file other than from, whose status is put in present.
// Anything else is refused.
bool ExistingDerivedFile(const std::string& name, const TextFile& from,
                         std::string& host, struct stat& present,
                         std::string_view step) {
  Check(ResolvePath(name, host), step);
  if (::lstat(host.c_str(), &present) != 0) {
    if (errno == ENOENT) return false;
    Fatal(FromErrno(errno, kAccessDenied), step);
  }
  const struct stat& from_stat = from.Opened();
  if (!S_ISREG(present.st_mode) || (present.st_dev == from_stat.st_dev &&
                                    present.st_ino == from_stat.st_ino)) {
    Fatal(kAccessDenied, step);
  }
  return true;
}

}  // namespace

void CreateDerivedFile(const std::string& name, const std::string& work_name,
                       const TextFile& from, TextFile& target,
                       std::string_view step) {
  std::string host;
  struct stat present;
  // A new file gets the permission bits any new file gets; one that
  // replaces another takes over that one's at the end.
  const unsigned mode =
      ExistingDerivedFile(name, from, host, present, step) ? 0600 : 0666;
  target.Assign(work_name);
  Check(target.CreateNew(mode), step);
}

void PutDerivedFileInPlace(const std::string& name, const TextFile& from,
                           TextFile& target, std::string_view step) {
  std::string host;
  struct stat present;
  if (ExistingDerivedFile(name, from, host, present, step)) {
    Check(target.Close(present), step);
  } else {
    Check(target.Close(), step);
  }
  RenameOver(target, host, step);
}

void RenameOver(const TextFile& work, const std::string& host_path,
                std::string_view step) {
  if (::rename(work.HostPath().c_str(), host_path.c_str()) != 0) {
    Fatal(FromErrno(errno, kAccessDenied), step);
  }
  Forget(work.HostPath());
}

}  // namespace dos
