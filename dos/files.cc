// The flush of a file system and the system date.
#include "dos/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "runtime/errors.h"

namespace dos {

using runtime::FromErrno;
using runtime::kDiskWrite;
using runtime::kOk;
using runtime::kPathNotFound;

int FlushFileSystem(const std::string& host_dir, Disk& disk) {
  if (const int f = disk.Allow(Op::kSync, host_dir); f != kOk) return f;
  const int fd =
      ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kPathNotFound);
  const int err = ::syncfs(fd) == 0 ? kOk : FromErrno(errno, kDiskWrite);
  ::close(fd);
  return err;
}

Date GetDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return Date{static_cast<unsigned>(local.tm_mday),
              static_cast<unsigned>(local.tm_mon + 1),
              static_cast<unsigned>(local.tm_year + 1900)};
}

}  // namespace dos
