// Inside the DOS file layer: the scan for the bytes that end a line or a
// text, shared by the text read from a file and the text held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dos::line_scan {

constexpr char kCtrlZ = '\x1A';

// CR, LF and Ctrl-Z are all at most 0x1A, so ordinary text costs one test.
inline bool Stops(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x1A && (c == '\r' || c == '\n' || c == kCtrlZ);
}

// The first position from i on whose byte ends a line or the text (CR, LF,
// Ctrl-Z), or end; eight bytes at a time while none is below 0x1B.
inline std::size_t NextStop(const char* buf, std::size_t i, std::size_t end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, buf + i, sizeof x);
    if (((x - kOnes * 0x1B) & ~x & (kOnes * 0x80)) != 0) break;
  }
  while (i < end && !Stops(buf[i])) ++i;
  return i;
}

}  // namespace dos::line_scan
