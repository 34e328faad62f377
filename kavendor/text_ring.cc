#include "kavendor/text_ring.h"

TextRing::TextRing(std::size_t capacity)
    : block_(std::make_unique_for_overwrite<char[]>(capacity)),
      capacity_(capacity) {}

char* TextRing::Take(std::size_t size) {
  if (held_ == 0) {
    begin_ = end_ = 0;
    wrapped_ = false;
  }
  std::size_t start;
  if (wrapped_) {
    if (begin_ - end_ < size) return nullptr;
    start = end_;
  } else if (capacity_ - end_ >= size) {
    start = end_;
  } else if (begin_ >= size) {
    start = 0;
    wrapped_ = true;
  } else {
    return nullptr;
  }
  end_ = start + size;
  ++held_;
  return block_.get() + start;
}

void TextRing::GiveBack(const char* room, std::size_t size) {
  const auto offset = static_cast<std::size_t>(room - block_.get());
  // The oldest room not where the oldest began: the rooms at the block's
  // end are all back, and this one is the first at its start.
  if (offset != begin_) wrapped_ = false;
  begin_ = offset + size;
  --held_;
}
