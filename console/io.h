// Small I/O helpers of the console.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Writes all of data to fd.  Failures are ignored on purpose: a terminal that
// hung up must not stop a rewrite in the middle of its file.
void WriteAll(int fd, std::string_view data);

// True when this process's group is the foreground of the terminal at fd
// (async-signal-safe).
bool InForeground(int fd);

// A monotonic clock in milliseconds.
std::int64_t NowMs();

}  // namespace console
