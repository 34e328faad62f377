#include "formatter/binary_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace formatter {

bool LooksBinary(std::string_view text) {
  return text.substr(0, kBinaryProbe).find('\0') != std::string_view::npos;
}

bool FileLooksBinary(const std::string& host_path) {
  // Without waiting on a pipe or a device, which the formatter's read
  // refuses anyway.
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::array<char, kBinaryProbe> start;
  std::size_t got = 0;
  while (got < start.size()) {
    const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return LooksBinary(std::string_view(start.data(), got));
}

}  // namespace formatter
