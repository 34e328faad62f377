#include "console/keys.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/signals.h"

namespace console {

int ScriptedKeys::Next() {
  if (next_ >= keys_.size()) return kEndOfInput;
  return static_cast<unsigned char>(keys_[next_++]);
}

int StreamKeys::Next() {
  while (next_ >= filled_) {
    if (runtime::signals::WaitForInput(fd_, -1) ==
        runtime::signals::Wait::kWoken) {
      return kInterrupted;
    }
    const ssize_t got = read(fd_, buffer_, sizeof buffer_);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return kEndOfInput;
    filled_ = static_cast<std::size_t>(got);
    next_ = 0;
  }
  return buffer_[next_++];
}

}  // namespace console
