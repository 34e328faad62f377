// The ring against a model of the rooms held: rooms never overlap and stay
// inside the block (each is filled with a byte of its own and found whole
// when given back), and an empty ring has room for the whole block.
#include "read_ahead/text_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>

namespace read_ahead {
namespace {

struct Room {
  char* start;
  std::size_t size;
  char fill;
};

TEST(TextRingTest, RoomsNeverOverlapAndComeBackInOrder) {
  constexpr std::size_t kCapacity = 1000;
  TextRing ring(kCapacity);
  char* const block = ring.Take(kCapacity);
  ASSERT_NE(block, nullptr);
  ring.GiveBack(block, kCapacity);
  std::deque<Room> held;
  std::mt19937 random(7);
  std::size_t taken = 0;
  std::size_t refused = 0;
  char fill = 0;
  for (int step = 0; step < 20000; ++step) {
    // Mostly small rooms, now and then one of up to the whole block.
    const std::size_t size =
        random() % 8 == 0 ? 1 + random() % kCapacity : 1 + random() % 200;
    if (random() % 2 == 0) {
      char* room = ring.Take(size);
      if (room == nullptr) {
        ++refused;
        EXPECT_FALSE(held.empty()) << "an empty ring refused " << size;
        continue;
      }
      ASSERT_GE(room, block);
      ASSERT_LE(room + size, block + kCapacity);
      ++fill;
      std::memset(room, fill, size);
      held.push_back({room, size, fill});
      ++taken;
    } else if (!held.empty()) {
      const Room oldest = held.front();
      held.pop_front();
      EXPECT_TRUE(std::all_of(oldest.start, oldest.start + oldest.size,
                              [&](char c) { return c == oldest.fill; }))
          << "room of " << oldest.size << " overwritten";
      ring.GiveBack(oldest.start, oldest.size);
    }
  }
  // Both ways were taken often enough to wrap many times.
  EXPECT_GT(taken, 5000u);
  EXPECT_GT(refused, 100u);
  while (!held.empty()) {
    ring.GiveBack(held.front().start, held.front().size);
    held.pop_front();
  }
  EXPECT_NE(ring.Take(kCapacity), nullptr);
}

// With few rooms held at a time, the rooms stay at the start of the block,
// within a few times what they hold: the rest of it is never touched and
// takes no memory.
TEST(TextRingTest, FewRoomsStayInThePartOfTheBlockUsedBefore) {
  constexpr std::size_t kCapacity = 1 << 20;
  TextRing ring(kCapacity);
  std::deque<Room> held;
  std::mt19937 random(3);
  char* block = nullptr;
  for (int step = 0; step < 10000; ++step) {
    const std::size_t size = 1 + random() % 100;
    char* room = ring.Take(size);
    ASSERT_NE(room, nullptr);
    if (block == nullptr) block = room;
    EXPECT_LE(room + size, block + 1000) << step;
    held.push_back({room, size, 0});
    if (held.size() == 2) {
      ring.GiveBack(held.front().start, held.front().size);
      held.pop_front();
    }
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A block larger than memory allows is not the end of the program: a
// smaller one is made.
TEST(TextRingTest, TheLargestBlockMemoryAllows) {
  const TextRing ring = TextRing::Largest(std::size_t{1} << 62, 1 << 20);
  EXPECT_GE(ring.capacity(), std::size_t{1} << 20);
  EXPECT_LT(ring.capacity(), std::size_t{1} << 62);
}
#endif

}  // namespace
}  // namespace read_ahead
