#include "dos/work_files.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "dos/files.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"
#include "runtime/status.h"

namespace dos {

using runtime::FromErrno;
using runtime::kAccessDenied;
using runtime::kDiskWrite;
using runtime::kOk;
using runtime::kSharingViolation;
using runtime::Status;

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

void RemoveWorkFile(TextFile& work) {
  const std::string path = work.HostPath();
  const struct stat created = work.Opened();
  work.Close();
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && st.st_dev == created.st_dev &&
      st.st_ino == created.st_ino) {
    ::unlink(path.c_str());
  }
  Forget(path);
}

namespace {

// The same file in the same state: nothing has been written to it or put
// in its place since the stat then was taken.
bool SameVersion(const struct stat& now, const struct stat& then) {
  return now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
         now.st_size == then.st_size &&
         now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

// The failures the attribute libraries report: they call the context's
// error function right after each one, with errno telling it (no quote
// function is given, so nothing runs in between), and go on with the next
// attribute; the first failure that counts is kept.
struct CopyErrors {
  static void Report(error_context* context, const char*, ...) {
    const int err = errno;
    // context is the first member: the object is the context.
    CopyErrors& self = *reinterpret_cast<CopyErrors*>(context);
    if (!self.failed && self.counts(err)) {
      self.failed = true;
      self.err = err;
    }
  }

  error_context context{&Report, nullptr, nullptr};
  bool (*counts)(int err);
  bool failed = false;
  int err = 0;
};
static_assert(std::is_standard_layout_v<CopyErrors>);

// An extended attribute is left out where the file system of either file
// does not support it (ENOTSUP, which is EOPNOTSUPP; ENOSYS), where it went
// between the list and the read (ENODATA), and where this user may not set
// it (EPERM): like cp --preserve=xattr run by a user other than root, which
// leaves out what only root may set.  The kernel does not even list
// trusted.* to such a user; EPERM comes where it lists one and refuses it.
bool AttributeFailureCounts(int err) {
  return err != ENOTSUP && err != ENOSYS && err != ENODATA && err != EPERM;
}

// perm_copy_fd handles a file system without ACLs itself, setting the
// permission bits alone; it reports ENOTSUP only for an ACL beyond the
// permission bits that the new file cannot hold, whose mask would then
// become the owning group's permission.  Every failure it reports counts.
bool AclFailureCounts(int) { return true; }

// Which extended attributes go over to the new file.  The library's own
// check (attr_copy_check_permissions, after /etc/xattr.conf) leaves out the
// ACL, system.posix_acl_*, which perm_copy_fd copies after the permission
// bits, and what is never to be copied (XFS's internals, security.evm).
// Every security.* attribute is left out too: an SELinux or Smack label is
// the policy's to give, and the work file has the one any new file in its
// directory gets; a file capability (security.capability) would make a
// privileged program of the new text as a set-user-ID bit would; IMA's
// hash belongs to the old bytes.
int KeptWithTheText(const char* name, error_context* context) {
  return !std::string_view(name).starts_with("security.") &&
         attr_copy_check_permissions(name, context);
}

// A descriptor of the replaced file to read its attributes through: its
// own, or one opened again at its path if that still is the file that was
// read (none, fd() < 0, where it is gone or another file took its place).
class AttributeSource {
 public:
  // err: kOk, or why the file could not be opened again.
  AttributeSource(const ReplacedFile& replaced, int& err) {
    err = kOk;
    if (replaced.fd >= 0) {
      fd_ = replaced.fd;
      return;
    }
    // As a source is opened: without waiting on a pipe in its place.
    opened_ = ::open(replaced.host_path.c_str(),
                     O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened_ < 0) {
      if (errno != ENOENT) err = FromErrno(errno, kAccessDenied);
      return;
    }
    struct stat st;
    if (::fstat(opened_, &st) != 0) {
      err = FromErrno(errno, kAccessDenied);
    } else if (st.st_dev == replaced.opened.st_dev &&
               st.st_ino == replaced.opened.st_ino) {
      fd_ = opened_;
    }
  }
  ~AttributeSource() {
    if (opened_ >= 0) ::close(opened_);
  }
  AttributeSource(const AttributeSource&) = delete;
  AttributeSource& operator=(const AttributeSource&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  int opened_ = -1;  // what this object opened, to close
};

}  // namespace

bool MayHaveAttributes(int fd) {
  if (fd < 0) return true;
  const ssize_t listed = ::flistxattr(fd, nullptr, 0);
  return listed > 0 || (listed < 0 && errno != ENOTSUP && errno != ENOSYS);
}

int TakeOwnerModeAndAttributes(int fd, const struct stat& created,
                               const ReplacedFile& replaced,
                               bool created_plain) {
  const struct stat& old = replaced.opened;
  bool owner_kept = created.st_uid == old.st_uid;
  bool group_kept = created.st_gid == old.st_gid;
  if (!owner_kept || !group_kept) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
      owner_kept = group_kept = true;
    } else if (!group_kept &&
               ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
      group_kept = true;
    }
  }
  mode_t mode = old.st_mode & 07777;
  if (!owner_kept) mode &= ~(S_ISUID | S_ISGID);
  if (!group_kept) mode &= ~S_ISGID;

  // Nothing to copy, and nothing to take away: a new file may have been
  // given an ACL by its directory's default ACL.
  const bool none = (replaced.without_attributes ||
                     (replaced.fd >= 0 && !MayHaveAttributes(replaced.fd))) &&
                    (created_plain || !MayHaveAttributes(fd));
  if (none)
    return ::fchmod(fd, mode) == 0 ? kOk : FromErrno(errno, kAccessDenied);
  int err;
  const AttributeSource source(replaced, err);
  if (err != kOk) return err;
  // The libraries name the files only in messages, which go nowhere here.
  const char* const from = replaced.host_path.c_str();
  // Before the permission bits: setting a user.* attribute takes write
  // permission, which the bits of a read-only source would take away.
  if (source.fd() >= 0) {
    CopyErrors errors{.counts = AttributeFailureCounts};
    (void)attr_copy_fd(from, source.fd(), "", fd, KeptWithTheText,
                       &errors.context);
    if (errors.failed) return FromErrno(errors.err, kDiskWrite);
  }
  if (::fchmod(fd, mode) != 0) return FromErrno(errno, kAccessDenied);
  if (source.fd() < 0) return kOk;
  // The ACL last: an fchmod after it would set its mask from the group
  // bits.  Setting it sets the permission bits as well, leaving the set-ID
  // bits as they are.
  CopyErrors errors{.counts = AclFailureCounts};
  if (perm_copy_fd(from, source.fd(), "", fd, &errors.context) != 0) {
    return FromErrno(errors.err, kAccessDenied);
  }
  // Where the file system holds no ACL, perm_copy_fd sets the source's whole
  // mode instead: the set-ID bits dropped above stay dropped.
  if (!owner_kept || !group_kept) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return FromErrno(errno, kAccessDenied);
    const mode_t regained = now.st_mode & (S_ISUID | S_ISGID) & ~mode;
    if (regained != 0 && ::fchmod(fd, now.st_mode & 07777 & ~regained) != 0) {
      return FromErrno(errno, kAccessDenied);
    }
  }
  return kOk;
}

void TrackWorkFile(const std::string& host_path, const struct stat& st) {
  runtime::SetEndCleanup(RemoveUnfinishedWorkFiles);
  runtime::signals::SetAbruptEndCleanup(RemoveUnfinishedWorkFiles);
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

Status PutInPlace(const TextFile& work, const TextFile& original,
                  std::string_view check_step, std::string_view rename_step) {
  // A second signal must not end the program between the checks and the
  // rename they allow.
  const runtime::signals::HoldSignals together;
  KAV_RETURN_IF_ERROR(
      Status(work.disk().Allow(Op::kErase, original.Name()), check_step));
  KAV_RETURN_IF_ERROR(
      Status(work.disk().Allow(Op::kRename, work.Name()), rename_step));
  const std::string& name = original.HostPath();
  struct stat now;
  if (::stat(name.c_str(), &now) != 0) {
    if (errno == ENOENT) return Status(kSharingViolation, rename_step);
    return Status(FromErrno(errno, kAccessDenied), check_step);
  }
  if (S_ISDIR(now.st_mode) || (now.st_mode & S_IWUSR) == 0) {
    // Read-only for every user, as DOS shows it.
    return Status(kAccessDenied, check_step);
  }
  if (!SameVersion(now, original.Opened())) {
    return Status(kSharingViolation, rename_step);
  }
  return RenameOver(work, name, rename_step);
}

Status RenameOver(const TextFile& work, const std::string& host_path,
                  std::string_view step) {
  if (::rename(work.HostPath().c_str(), host_path.c_str()) != 0) {
    return Status(FromErrno(errno, kAccessDenied), step);
  }
  Forget(work.HostPath());
  return Status();
}

namespace {

// What holds the name of a file made from another now: nothing (false), or
// an ordinary file other than from, whose status is put in present.
// Anything else is refused.
Status ExistingDerivedFile(const std::string& name, const TextFile& from,
                           std::string& host, struct stat& present,
                           std::string_view step, bool& exists) {
  exists = false;
  KAV_RETURN_IF_ERROR(Status(ResolvePath(name, host), step));
  if (::lstat(host.c_str(), &present) != 0) {
    if (errno == ENOENT) return {};
    return Status(FromErrno(errno, kAccessDenied), step);
  }
  const struct stat& from_stat = from.Opened();
  if (!S_ISREG(present.st_mode) || (present.st_dev == from_stat.st_dev &&
                                    present.st_ino == from_stat.st_ino)) {
    return Status(kAccessDenied, step);
  }
  exists = true;
  return {};
}

}  // namespace

Status CreateDerivedFile(const std::string& name, const std::string& work_name,
                         const TextFile& from, TextFile& target,
                         std::string_view step) {
  std::string host;
  struct stat present;
  bool exists = false;
  KAV_RETURN_IF_ERROR(
      ExistingDerivedFile(name, from, host, present, step, exists));
  // A new file gets the permission bits any new file gets; one that
  // replaces another takes over that one's at the end.
  target.Assign(work_name);
  return Status(target.CreateNew(exists ? 0600 : 0666), step);
}

Status PutDerivedFileInPlace(const std::string& name, const TextFile& from,
                             TextFile& target, std::string_view step) {
  std::string host;
  struct stat present;
  bool exists = false;
  KAV_RETURN_IF_ERROR(
      ExistingDerivedFile(name, from, host, present, step, exists));
  KAV_RETURN_IF_ERROR(Status(
      exists ? target.Close(ReplacedFile{present, host}) : target.Close(),
      step));
  return RenameOver(target, host, step);
}

}  // namespace dos
