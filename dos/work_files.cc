#include "dos/work_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "runtime/errors.h"
#include "runtime/signals.h"

namespace dos {

namespace {

struct Unfinished {
  std::string path;
  dev_t dev;
  ino_t ino;
};

// Never destroyed, so that it still serves a failure reported while static
// objects are being destroyed.
std::vector<Unfinished>& UnfinishedFiles() {
  static auto* const files = new std::vector<Unfinished>;
  return *files;
}

void Forget(const std::string& host_path) {
  std::vector<Unfinished>& files = UnfinishedFiles();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->path == host_path) {
      files.erase(it);
      return;
    }
  }
}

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
  Forget(host_path);
  UnfinishedFiles().push_back({host_path, st.st_dev, st.st_ino});
}

void RemoveUnfinishedWorkFiles() {
  std::vector<Unfinished>& files = UnfinishedFiles();
  for (const Unfinished& f : files) {
    struct stat st;
    if (::lstat(f.path.c_str(), &st) == 0 && st.st_dev == f.dev &&
        st.st_ino == f.ino) {
      ::unlink(f.path.c_str());
    }
  }
  files.clear();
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

void RenameOver(const TextFile& work, const std::string& host_path,
                std::string_view step) {
  if (::rename(work.HostPath().c_str(), host_path.c_str()) != 0) {
    Fatal(FromErrno(errno, kAccessDenied), step);
  }
  Forget(work.HostPath());
}

}  // namespace dos
