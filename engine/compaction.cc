// Blank compaction: every blank that does not keep two words apart goes.
//
// The rules drop the leading blanks, then each blank whose right neighbour is
// outside Alpha (the last character stays), then, in what is left, each blank
// whose left neighbour is outside Alpha (the first character stays).  The
// second filter only looks at what the first one kept, so both run in one
// pass over the line.  A blank stays whatever its neighbours when dropping it
// would join them into a comment opener.
#include <cstddef>
#include <string>

#include "engine/comment_scan.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "text/char_class.h"

namespace {

bool IsAlpha(unsigned char c) {
  return (char_class::kTable[c] & char_class::kAlpha) != 0;
}

// Compacts the n characters at from into to (which may be from) and returns
// how many it kept.
std::size_t CompactInto(const char* from, std::size_t n, char* to) {
  const auto* s = reinterpret_cast<const unsigned char*>(from);
  const auto* o = reinterpret_cast<const unsigned char*>(to);
  std::size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  std::size_t out = 0;
  for (; i < n; ++i) {
    // Eight characters without a blank are all kept.
    while (i + 8 <= n && !eight_bytes::Has(eight_bytes::Load(s + i), ' ')) {
      eight_bytes::Store(to + out, eight_bytes::Load(s + i));
      out += 8;
      i += 8;
    }
    if (i == n) break;
    const unsigned char c = s[i];
    if (c == ' ') {
      const bool right_not_alpha = i + 1 < n && !IsAlpha(s[i + 1]);
      const bool left_not_alpha = out > 0 && !IsAlpha(o[out - 1]);
      if ((right_not_alpha || left_not_alpha) &&
          !(out > 0 && i + 1 < n &&
            JoinOpensComment(static_cast<char>(o[out - 1]),
                             static_cast<char>(s[i + 1])))) {
        continue;
      }
    }
    to[out++] = static_cast<char>(c);
  }
  return out;
}

}  // namespace

FramedLine CompactAndFrame(LineState& z, MaskedLine masked) {
  // Compacted in the work buffer, framed there, and then exchanged with the
  // line: the line is never copied.
  char* const text = z.buffer.data() + 1;
  const std::size_t length =
      z.settings.compact ? CompactInto(text, masked.length, text)
                         : masked.length;
  z.buffer.resize(length + 2);
  z.buffer.front() = ' ';
  z.buffer.back() = ' ';
  z.line.swap(z.buffer);
  return {z.line};
}

void CompactBlanks(LineState& z) {
  z.line.resize(CompactInto(z.line.data(), z.line.size(), z.line.data()));
}
