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
  // What a job's result holds in memory until it is taken, in bytes.
  using Cost = std::function<std::size_t(std::size_t)>;

  // Does job(0) .. job(count - 1) on up to workers threads.  A job starts
  // while the results begun and not yet taken cost at most budget with it,
  // or when there are none: so that one slow job does not hold the others
  // up, however far behind it they lie, while memory stays bounded.  A job
  // must not end the program, and a failed allocation on a worker throws
  // (it is the job's to catch).  Threads the system refuses mean fewer
  // workers; with none, Take does each job itself.
  OrderedPool(std::size_t count, unsigned workers, std::size_t budget,
              Cost cost, std::function<Result(std::size_t)> job)
      : job_(std::move(job)),
        cost_(std::move(cost)),
        budget_(budget),
        count_(count) {
    if (workers > 0 && count > 0) results_.resize(count);
    // The signals the program asks to end it by reach its own thread.
    const runtime::signals::BlockForNewThreads blocked;
    for (unsigned t = 0; t < workers && t < count; ++t) {
      try {
        threads_.emplace_back([this] { Work(); });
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
    done_.wait(lock, [&] { return results_[i].has_value(); });
    Result result = std::move(*results_[i]);
    results_[i].reset();
    ++taken_;
    const std::size_t freed = cost_(i);
    in_flight_ -= freed;
    lock.unlock();
    // A job may now fit; the worker that starts it passes the word on.
    if (freed > 0) room_.notify_one();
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
  // REQUIRES: mutex_ held.
  bool NextFits() const {
    return next_ < count_ &&
           (in_flight_ == 0 || in_flight_ + cost_(next_) <= budget_);
  }

  void Work() {
    // A failed allocation is the job's failure, not the end of the program
    // under the feet of the thread that takes the results.
    const runtime::OutOfMemoryThrows failures_are_the_jobs;
    for (;;) {
      std::size_t i;
      bool more;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock,
                   [&] { return stopping_ || next_ == count_ || NextFits(); });
        if (stopping_ || next_ == count_) return;
        i = next_++;
        in_flight_ += cost_(i);
        more = NextFits();
      }
      if (more) room_.notify_one();
      Result result = job_(i);
      bool awaited;
      {
        const std::lock_guard lock(mutex_);
        results_[i] = std::move(result);
        awaited = i == taken_;
      }
      // The taker waits for the next result in order and no other.
      if (awaited) done_.notify_one();
    }
  }

  const std::function<Result(std::size_t)> job_;
  const Cost cost_;
  const std::size_t budget_;
  const std::size_t count_;
  std::mutex mutex_;
  std::condition_variable done_;  // the taker waits on it
  std::condition_variable room_;  // the workers wait on it
  std::vector<std::optional<Result>> results_;
  std::size_t next_ = 0;       // the next job a worker takes
  std::size_t taken_ = 0;      // the results taken
  std::size_t in_flight_ = 0;  // the cost of those begun and not taken
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  // Made last: a way out of the program stops the workers first.
  const runtime::StopBeforeExit stop_before_exit_{[this] { Stop(); }};
};

}  // namespace formatter
