#include "engine/word_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/eight_bytes.h"
#include "text/char_class.h"

namespace engine {

namespace {

// Bit 7 of each byte set where the byte is no identifier character.
std::uint64_t NoWordChar(std::uint64_t x) {
  const std::uint64_t word = eight_bytes::Between(x, 'A', 'Z') |
                             eight_bytes::Between(x, '0', '9') |
                             eight_bytes::Between(x, '_', '_');
  return ~word & eight_bytes::Every(0x80);
}

}  // namespace

// Eight characters at a time, since most identifiers are longer than a few.
std::size_t EndOfWordRun(const unsigned char* s, std::size_t n, std::size_t i) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      // Bytes in memory order are the bytes from the lowest up.
      if (const std::uint64_t stop = NoWordChar(eight_bytes::Load(s + i)))
        return i + static_cast<std::size_t>(std::countr_zero(stop) / 8);
    }
  }
  while (i < n && (char_class::kTable[s[i]] & char_class::kWord) != 0) ++i;
  return i;
}

WordRun WordOfRun(std::string_view upper_line, WordRun run) {
  const std::size_t end = run.start + run.length;
  std::size_t m = run.start;
  while (m < end && !char_class::IsUpperLetter(upper_line[m])) ++m;
  return {m, end - m};
}

}  // namespace engine
