#include "console/terminal_keys.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "console/io.h"
#include "runtime/signals.h"

namespace console {

bool TerminalKeys::ReadWaiting() {
  char bytes[256];
  for (;;) {
    const ssize_t got = read(fd_, bytes, sizeof bytes);
    if (got > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)),
                    NowMs());
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return true;
    return false;  // hung up or gone
  }
}

int TerminalKeys::Next() {
  for (;;) {
    const int key = decoder_.Next(NowMs());
    if (key >= 0) {
      const bool one_code = !second_code_next_;
      if (one_code && key == kCtrlBackslash && check_break_()) {
        runtime::signals::RequestBreak(runtime::signals::kBreakStatus);
        return kInterrupted;
      }
      second_code_next_ = one_code && key == 0;
      return key;
    }
    switch (runtime::signals::WaitForInput(fd_, decoder_.WaitMs(NowMs()))) {
      case runtime::signals::Wait::kWoken:
        return kInterrupted;
      case runtime::signals::Wait::kTimeout:
        break;  // the decoder decides what it held back
      case runtime::signals::Wait::kReadable:
        if (!ReadWaiting()) return kEndOfInput;
        break;
    }
  }
}

void TerminalKeys::Poll() {
  if (runtime::signals::WaitForInput(fd_, 0) ==
      runtime::signals::Wait::kReadable) {
    ReadWaiting();
  }
  // Between the two codes of a key the queue starts with a second code.
  if (!second_code_next_ && check_break_() &&
      decoder_.TakeKey(kCtrlBackslash)) {
    runtime::signals::RequestBreak(runtime::signals::kBreakStatus);
  }
}

}  // namespace console
