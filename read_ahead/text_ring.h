// The memory the read-ahead of a run holds its texts in: one block of fixed
// size, made once, from which each file in turn takes room behind the room
// of the file before it and gives it back in the same order.  The texts in
// flight then never take more memory than the block, whichever threads fill
// and empty the rooms, and no text is allocated on one thread and freed on
// another (whose allocators would each keep what they were given back).
#pragma once

#include <cstddef>
#include <memory>

namespace read_ahead {

class TextRing {
 public:
  // The block is not touched here: its pages take memory as rooms use them.
  explicit TextRing(std::size_t capacity);
  // The largest block of capacity, capacity / 2, ... down to least that
  // memory allows (an address space limit may allow none: capacity 0),
  // without ending the program where an allocation fails.
  static TextRing Largest(std::size_t capacity, std::size_t least);

  std::size_t capacity() const { return capacity_; }

  // Room for size bytes (1 to capacity) behind the rooms held, or nullptr
  // while they leave no such room; with none held there always is.  Room
  // in the part of the block used before comes first.
  char* Take(std::size_t size);
  // Gives back the oldest room held: rooms go back in the order taken.
  void GiveBack(const char* room, std::size_t size);

 private:
  TextRing(std::unique_ptr<char[]> block, std::size_t capacity);

  std::unique_ptr<char[]> block_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // where the oldest room held starts
  std::size_t end_ = 0;    // where the room taken last ends
  // The rooms held run from begin_ to wrap_end_ and on from the block's
  // start to end_: a room went to the start rather than behind the others.
  bool wrapped_ = false;
  std::size_t wrap_end_ = 0;
  std::size_t held_ = 0;
  std::size_t held_bytes_ = 0;
  std::size_t touched_ = 0;  // the end of the rooms ever taken
};

}  // namespace read_ahead
