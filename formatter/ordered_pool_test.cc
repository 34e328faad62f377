#include "formatter/ordered_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

namespace formatter {
namespace {

// Jobs that take longer the further ahead they lie, so that they finish out
// of order.
std::size_t Slow(std::size_t i) {
  std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 200));
  return i * i;
}

TEST(OrderedPool, ResultsComeInTheJobsOrderEachJobOnce) {
  constexpr std::size_t kJobs = 3000;
  std::vector<std::atomic<int>> runs(kJobs);
  OrderedPool<std::size_t> pool(
      kJobs, 8, 0, [](std::size_t) { return 0; },
      [&runs](std::size_t i) {
        ++runs[i];
        return Slow(i);
      });
  for (std::size_t i = 0; i < kJobs; ++i) ASSERT_EQ(pool.Take(i), i * i);
  pool.Stop();
  for (std::size_t i = 0; i < kJobs; ++i) EXPECT_EQ(runs[i], 1) << i;
}

// Results begun and not taken stay within the budget; a job costing more
// than all of it still runs, alone.
TEST(OrderedPool, WhatIsHeldStaysWithinTheBudget) {
  constexpr std::size_t kJobs = 400;
  const auto cost = [](std::size_t i) -> std::size_t {
    return i == 200 ? 1000 : 10;
  };
  // Counted after the pool counts a job and taken off before it does, so
  // that it never shows more than the pool holds.
  std::atomic<long> held{0};
  std::atomic<long> most{0};
  OrderedPool<std::size_t> pool(kJobs, 8, 40, cost,
                                [&](std::size_t i) {
                                  const long now =
                                      held += static_cast<long>(cost(i));
                                  long seen = most;
                                  while (now > seen &&
                                         !most.compare_exchange_weak(seen, now)) {
                                  }
                                  return Slow(i);
                                });
  for (std::size_t i = 0; i < kJobs; ++i) {
    held -= static_cast<long>(cost(i));
    ASSERT_EQ(pool.Take(i), i * i);
    // Slow to take, so that the workers run ahead as far as they may.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  EXPECT_LE(most.load(), 1000);
  EXPECT_GT(most.load(), 10);  // more than one at a time
}

TEST(OrderedPool, WithoutWorkersTakeDoesTheJob) {
  const std::thread::id taker = std::this_thread::get_id();
  OrderedPool<bool> pool(3, 0, 0, [](std::size_t) { return 0; },
                         [taker](std::size_t) {
                           return std::this_thread::get_id() == taker;
                         });
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(pool.Take(i));
}

// Stopped after a few results: the workers finish what they began and end.
TEST(OrderedPool, StopsWithResultsNotTaken) {
  std::atomic<std::size_t> started{0};
  {
    OrderedPool<std::size_t> pool(
        100000, 4, 0, [](std::size_t) { return 0; },
        [&started](std::size_t i) {
          ++started;
          return Slow(i);
        });
    EXPECT_EQ(pool.Take(0), 0u);
    EXPECT_EQ(pool.Take(1), 1u);
  }
  EXPECT_LT(started.load(), 100000u);
}

}  // namespace
}  // namespace formatter
