// The memory a batch run's read-ahead holds its texts in: one block of fixed
// size, made once, from which each file in turn takes room behind the room
// of the file before it and gives it back in the same order.  The texts in
// flight then never take more memory than the block, whichever threads fill
// and empty the rooms, and no text is allocated on one thread and freed on
// another (whose allocators would each keep what they were given back).
#pragma once

#include <cstddef>
#include <memory>

class TextRing {
 public:
  // The block is not touched here: its pages take memory as rooms use them.
  explicit TextRing(std::size_t capacity);

  std::size_t capacity() const { return capacity_; }

  // Room for size bytes (1 to capacity) behind the rooms held, or nullptr
  // while they leave no such room; with none held there always is.
  char* Take(std::size_t size);
  // Gives back the oldest room held: rooms go back in the order taken.
  void GiveBack(const char* room, std::size_t size);

 private:
  std::unique_ptr<char[]> block_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // where the oldest room held starts
  std::size_t end_ = 0;    // where the room taken last ends
  // The rooms held run to the block's end and on from its start: a room
  // that did not fit behind the others went to the start, and what it left
  // at the end is free again once the rooms before it are back.
  bool wrapped_ = false;
  std::size_t held_ = 0;
};
