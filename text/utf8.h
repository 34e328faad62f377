// Whether bytes are well-formed UTF-8, told from a text fed in pieces of
// any size (a sequence may be cut between two of them).
#pragma once

#include <cstdint>
#include <string_view>

namespace utf8 {

class Validator {
 public:
  void Feed(std::string_view bytes);
  // Every byte fed so far is part of a well-formed sequence and none is cut
  // off at the end: no overlong form, no surrogate, nothing above U+10FFFF.
  bool Valid() const { return valid_ && pending_ == 0; }
  // A sequence of two bytes or more was among them.
  bool HadMultiByte() const { return multi_byte_; }

 private:
  bool valid_ = true;
  bool multi_byte_ = false;
  std::uint8_t pending_ = 0;  // continuation bytes still to come
  // The range the next continuation byte must lie in.
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

}  // namespace utf8
