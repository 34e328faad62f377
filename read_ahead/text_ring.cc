#include "read_ahead/text_ring.h"

#include <algorithm>
#include <new>
#include <utility>

#include "runtime/errors.h"

namespace read_ahead {

TextRing::TextRing(std::size_t capacity)
    : block_(std::make_unique_for_overwrite<char[]>(capacity)),
      capacity_(capacity) {}

TextRing::TextRing(std::unique_ptr<char[]> block, std::size_t capacity)
    : block_(std::move(block)), capacity_(capacity) {}

TextRing TextRing::Largest(std::size_t capacity, std::size_t least) {
  // The program's handler of a failed allocation would end it; here a
  // smaller block, or none, will do.
  const runtime::OutOfMemoryThrows smaller_will_do;
  for (std::size_t size = capacity; size >= least && size > 0; size /= 2) {
    if (char* block = new (std::nothrow) char[size]) {
      return TextRing(std::unique_ptr<char[]>(block), size);
    }
  }
  return TextRing(nullptr, 0);
}

char* TextRing::Take(std::size_t size) {
  if (held_ == 0) {
    begin_ = end_ = 0;
    wrapped_ = false;
  }
  std::size_t start;
  if (wrapped_) {
    if (begin_ - end_ < size) return nullptr;
    start = end_;
  } else if (touched_ - end_ >= size) {
    start = end_;
  } else if (begin_ >= size && 2 * (held_bytes_ + size) <= touched_) {
    // Back to the start before memory not used yet while the rooms held
    // take less than half of what is: with a few files in flight (workers
    // that hardly keep ahead) the rooms stay in the part of the block
    // already in memory, while workers far ahead get the whole block.
    start = 0;
    wrapped_ = true;
    wrap_end_ = end_;
  } else if (capacity_ - end_ >= size) {
    start = end_;
  } else {
    return nullptr;
  }
  end_ = start + size;
  touched_ = std::max(touched_, end_);
  ++held_;
  held_bytes_ += size;
  return block_.get() + start;
}

void TextRing::GiveBack(const char* room, std::size_t size) {
  begin_ = static_cast<std::size_t>(room - block_.get()) + size;
  --held_;
  held_bytes_ -= size;
  if (wrapped_ && begin_ == wrap_end_) {
    // The rooms behind the start are all back: the oldest held is the one
    // at the start, and the block behind the newest is free again.
    wrapped_ = false;
    begin_ = 0;
  }
}

}  // namespace read_ahead
