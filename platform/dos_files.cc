// Erase, rename, permission bits and the system date.
#include "platform/dos_files.h"

#include <stdio.h>  // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/console_signals.h"
#include "platform/dos_error.h"
#include "platform/host_path.h"

namespace dos {

namespace {

// Renames without ever replacing an existing file, also against a file that
// comes into being between the check and the rename where the file system
// allows it.
int UmbenennenOhneErsetzen(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return kOk;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno == EEXIST ? kAccessDenied : FromErrno(errno, kAccessDenied);
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return kOk;
  return FromErrno(errno, kAccessDenied);
}

}  // namespace

bool IsReadOnly(const std::string& host_path) {
  struct stat st;
  return ::stat(host_path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

int Erase(std::string_view dos_path) {
  if (const int f = AskFaultHook(Op::kErase, dos_path); f != kOk) return f;
  host::Ort ort;
  if (const int e = host::Resolve(dos_path, ort); e != kOk) return e;
  struct stat st;
  if (dos_path.empty() || !host::Lstat(ort, st)) return kFileNotFound;
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (host::Stat(ort, st) && (st.st_mode & S_IWUSR) == 0) return kAccessDenied;
  if (::unlink(ort.path.c_str()) != 0) return FromErrno(errno, kAccessDenied);
  return kOk;
}

int Rename(std::string_view old_path, std::string_view new_path) {
  if (const int f = AskFaultHook(Op::kRename, old_path); f != kOk) return f;
  host::Ort from, to;
  if (const int e = host::Resolve(old_path, from); e != kOk) return e;
  struct stat st;
  if (old_path.empty() || !host::Lstat(from, st)) return kFileNotFound;
  if (const int e = host::Resolve(new_path, to); e != kOk) return e;
  if (new_path.empty() || host::Lstat(to, st)) return kAccessDenied;
  return UmbenennenOhneErsetzen(from.path, to.path);
}

int GetMode(std::string_view dos_path, unsigned& mode) {
  host::Ort ort;
  if (const int e = host::Resolve(dos_path, ort); e != kOk) return e;
  struct stat st;
  if (!host::Stat(ort, st)) return FromErrno(errno, kFileNotFound);
  mode = st.st_mode & 07777;
  return kOk;
}

int SetMode(std::string_view dos_path, unsigned mode) {
  std::string path;
  if (const int e = ResolvePath(dos_path, path); e != kOk) return e;
  if (::chmod(path.c_str(), mode & 07777) != 0) {
    return FromErrno(errno, kFileNotFound);
  }
  return kOk;
}

void PutInPlace(std::string_view work_file, std::string_view name,
                const char* erase_step, const char* rename_step) {
  unsigned mode = 0;
  Check(GetMode(name, mode), erase_step);
  const crt::signals::HoldSignals together;
  Check(Erase(name), erase_step);
  Check(Rename(work_file, name), rename_step);
  Check(SetMode(name, mode), rename_step);
}

Datum GetDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return Datum{static_cast<unsigned>(local.tm_mday),
               static_cast<unsigned>(local.tm_mon + 1),
               static_cast<unsigned>(local.tm_year + 1900)};
}

}  // namespace dos
