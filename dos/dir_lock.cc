#include "dos/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "dos/files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

namespace dos {

using runtime::kLockViolation;
using runtime::kOk;

namespace {

struct Held {
  dev_t dev;
  ino_t ino;
  int fd;
  int count;
};

// The locks this program holds, each once however often it was asked for:
// a second flock of the same directory would wait for the program itself.
std::vector<Held>& HeldLocks() {
  static auto* const locks = new std::vector<Held>;
  return *locks;
}

Held* Find(dev_t dev, ino_t ino) {
  for (Held& h : HeldLocks()) {
    if (h.dev == dev && h.ino == ino) return &h;
  }
  return nullptr;
}

// Tries until the lock is had or the wait is over.  False only when another
// program holds it all the time.
bool Lock(int fd) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;  // no locks here: work without one
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

runtime::Status DirectoryLocks::Add(const std::string& host_dir) {
  const int fd =
      ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return {};
  }
  if (Held* h = Find(st.st_dev, st.st_ino)) {
    ::close(fd);
    ++h->count;
  } else {
    if (!Lock(fd)) {
      ::close(fd);
      return {kLockViolation, runtime::steps::kLock};
    }
    HeldLocks().push_back({st.st_dev, st.st_ino, fd, 1});
  }
  held_.emplace_back(st.st_dev, st.st_ino);
  return {};
}

runtime::Status DirectoryLocks::AddDirectoryOf(std::string_view dos_path) {
  std::string host;
  if (ResolvePath(dos_path, host) != kOk) return {};
  return Add(DirectoryOf(host));
}

void DirectoryLocks::ReleaseAll() {
  std::vector<Held>& locks = HeldLocks();
  for (const auto& [dev, ino] : held_) {
    Held* h = Find(dev, ino);
    if (h == nullptr || --h->count > 0) continue;
    ::close(h->fd);  // drops the flock
    locks.erase(locks.begin() + (h - locks.data()));
  }
  held_.clear();
}

std::string DirectoryOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

}  // namespace dos
