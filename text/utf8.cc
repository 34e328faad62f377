#include "text/utf8.h"

namespace utf8 {

void Validator::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (!valid_) return;
    const auto b = static_cast<std::uint8_t>(c);
    if (pending_ > 0) {
      if (b < low_ || b > high_) {
        valid_ = false;
        return;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    multi_byte_ = true;
    // The lead byte says how many follow and where the first of them must
    // lie to keep the character in its shortest form and in range.
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }
}

}  // namespace utf8
