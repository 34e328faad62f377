// Jobs done on the cores ahead of the thread that wants their results, which
// takes them one after another in the jobs' order: so that output, messages
// and status come as from one job after another, however many cores did
// the work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"

namespace formatter {

template <typename Result>
class OrderedPool {
 public:
  // Does job(0) .. job(count - 1) on up to workers threads, at most window
  // results done and not yet taken at a time.  A job must not end the
  // program, and a failed allocation on a worker throws (it is the job's
  // to catch).  Threads the system refuses mean fewer workers; with none,
  // Take does each job itself.
  OrderedPool(std::size_t count, unsigned workers, std::size_t window,
              std::function<Result(std::size_t)> job)
      : job_(std::move(job)),
        window_(window == 0 ? 1 : window),
        slots_(window_) {
    // The signals the program asks to end it by reach its own thread.
    const runtime::signals::BlockForNewThreads blocked;
    for (unsigned t = 0; t < workers && t < count; ++t) {
      try {
        threads_.emplace_back([this, count] { Work(count); });
      } catch (const std::system_error&) {
        break;  // a process or memory limit: fewer workers
      }
    }
  }
  ~OrderedPool() { Stop(); }
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  // The result of job i, which must be the next one not taken yet.
  Result Take(std::size_t i) {
    if (threads_.empty()) return job_(i);
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[i % window_];
    done_.wait(lock, [&] { return slot.result.has_value(); });
    Result result = std::move(*slot.result);
    slot.result.reset();
    ++taken_;
    lock.unlock();
    room_.notify_all();
    return result;
  }

  // Stops the workers (each finishes its job) and waits for them.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  struct Slot {
    std::optional<Result> result;
  };

  void Work(std::size_t count) {
    // A failed allocation is the job's failure, not the end of the program
    // under the feet of the thread that takes the results.
    const runtime::OutOfMemoryThrows failures_are_the_jobs;
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] {
          return stopping_ || next_ == count || next_ - taken_ < window_;
        });
        if (stopping_ || next_ == count) return;
        i = next_++;
      }
      Result result = job_(i);
      {
        const std::lock_guard lock(mutex_);
        slots_[i % window_].result = std::move(result);
      }
      done_.notify_all();
    }
  }

  const std::function<Result(std::size_t)> job_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable done_;  // the taker waits on it
  std::condition_variable room_;  // the workers wait on it
  std::vector<Slot> slots_;
  std::size_t next_ = 0;   // the next job a worker takes
  std::size_t taken_ = 0;  // the results taken
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  // Made last: a way out of the program stops the workers first.
  const runtime::StopBeforeExit stop_before_exit_{[this] { Stop(); }};
};

}  // namespace formatter
