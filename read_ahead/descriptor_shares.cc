#include "read_ahead/descriptor_shares.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace read_ahead {

namespace {

// Far more than any run keeps: the count of open descriptors does not
// matter above it.
constexpr std::size_t kPlenty = 2 * kMostKeptOpen + 1024;

// The descriptors open now, from /proc/self/fd (whose own stream takes one),
// else by asking each number below limit.
std::size_t OpenDescriptors(std::size_t limit) {
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 &&
          std::strcmp(entry->d_name, "..") != 0) {
        ++count;
      }
    }
    ::closedir(dir);
    return count > 0 ? count - 1 : 0;
  }
  std::size_t count = 0;
  for (std::size_t fd = 0; fd < limit; ++fd) {
    if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) ++count;
  }
  return count;
}

// Makes the descriptor table of the process hold descriptors up to the
// number top: a descriptor made at top, and closed again, grows it.
void GrowTableTo(std::size_t top) {
  const int any = ::open("/", O_PATH | O_CLOEXEC);
  if (any < 0) return;
  const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(top));
  if (high >= 0) ::close(high);
  ::close(any);
}

}  // namespace

std::size_t FreeDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 ||
      limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kPlenty * 4) {
    return kPlenty;
  }
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  const std::size_t open = OpenDescriptors(most);
  return open < most ? most - open : 0;
}

DescriptorShares ShareDescriptors(std::size_t free, unsigned workers,
                                  bool keep_open, bool work_files) {
  DescriptorShares shares;
  if (free <= kCommitterDescriptors) return shares;
  const std::size_t left = free - kCommitterDescriptors;
  const std::size_t each =
      work_files ? kWorkerWritingDescriptors : kWorkerDescriptors;
  shares.workers =
      static_cast<unsigned>(std::min<std::size_t>(workers, left / each));
  // A quarter for each descriptor a file in flight keeps, and one more for
  // the closing thread's.
  const std::size_t kept =
      std::min((left - shares.workers * each) / 4, kMostKeptOpen);
  const bool any = shares.workers > 0 && kept > 0;
  shares.keep_open = keep_open && any;
  shares.work_files = work_files && any;
  shares.in_flight =
      shares.keep_open || shares.work_files ? kept : kMostInFlight;
  return shares;
}

DescriptorShares ShareFreeDescriptors(unsigned workers, bool keep_open,
                                      bool work_files) {
  const DescriptorShares shares =
      ShareDescriptors(FreeDescriptors(), workers, keep_open, work_files);
  if (shares.workers == 0) return shares;
  // What the shares may have open at once beside what is open now: the
  // files in flight keep up to three quarters of what the workers leave.
  const std::size_t kept =
      shares.keep_open || shares.work_files ? 3 * shares.in_flight : 0;
  const std::size_t most =
      kCommitterDescriptors + shares.workers * kWorkerWritingDescriptors + kept;
  rlimit limit{};
  const std::size_t ceiling =
      ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
          ? static_cast<std::size_t>(limit.rlim_cur) - 1
          : most + kPlenty;
  GrowTableTo(std::min(OpenDescriptors(ceiling) + most, ceiling));
  return shares;
}

}  // namespace read_ahead
