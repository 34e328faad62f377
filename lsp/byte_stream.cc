#include "lsp/byte_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lsp {

std::size_t FdReader::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

bool FdWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::size_t StringReader::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min({size, chunk_, bytes_.size() - next_});
  std::memcpy(buffer, bytes_.data() + next_, n);
  next_ += n;
  return n;
}

}  // namespace lsp
