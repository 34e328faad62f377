#include "runtime/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace runtime {

namespace {
bool closed_at_start[3] = {false, false, false};
}  // namespace

void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed_at_start[fd] = true;
    // open gives the lowest free number, which is fd: the ones below it are
    // open by now.
    const int opened =
        open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // Without /dev/null the program cannot run safely at all.
    if (opened != fd) std::_Exit(EXIT_FAILURE);
  }
}

bool ClosedAtStart(int fd) {
  return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closed_at_start[fd];
}

}  // namespace runtime
