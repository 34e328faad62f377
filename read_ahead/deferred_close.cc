/*
 * Close queues a descriptor under mutex_ and wakes a closing thread through changed_; Run takes
 * the oldest, closes it and reports the free place to a waiting Close through closed_. Stop has
 * the threads empty the queue before it joins them. Apart from the queue, two functions look up a
 * device's mount and its discard option.
 */
#include "read_ahead/deferred_close.h"

#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "runtime/signals.h"

namespace read_ahead {

namespace {

bool HasOption(const std::string& options, const std::string& option) {
  std::istringstream in(options);
  for (std::string o; std::getline(in, o, ',');) {
    // Whole options are compared, so "nodiscard" does not count as "discard".
    if (o == option) return true;
  }
  return false;
}

}  // namespace

bool FreesBlocksSlowly(const char* dir) {
  struct stat st;
  if (::stat(dir, &st) != 0) return false;
  std::ifstream mounts("/proc/self/mountinfo");
  return DiscardsFreedBlocks(mounts, std::to_string(major(st.st_dev)) + ":" +
                                         std::to_string(minor(st.st_dev)));
}

bool DiscardsFreedBlocks(std::istream& mounts, const std::string& device) {
  // ID parent MAJ:MIN root mount-point options [optional...] - type source
  // super-options
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, dev, root, point, options, f;
    fields >> id >> parent >> dev >> root >> point >> options;
    if (dev != device) continue;
    // The optional fields vary in number: in "shared:1 - xfs /dev/vdb rw" this skips to the dash,
    // so that type reads "xfs".
    while (fields >> f && f != "-") {
    }
    std::string type, source, super_options;
    fields >> type >> source >> super_options;
    if (HasOption(options, "discard") || HasOption(super_options, "discard")) {
      return true;
    }
  }
  return false;
}

DeferredClose::DeferredClose(std::size_t max_pending, unsigned threads)
    : max_pending_(std::max<std::size_t>(max_pending, 1)) {
  const runtime::signals::BlockForNewThreads blocked;
  for (unsigned t = 0; t < std::max(threads, 1u); ++t) {
    try {
      threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
      break;  // a process or memory limit: fewer, or closed at once
    }
  }
  if (threads_.empty()) stopping_ = true;
}

DeferredClose::~DeferredClose() { Stop(); }

void DeferredClose::Stop() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, or a thread about to wait could miss the wake and never be joined.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void DeferredClose::Close(int fd) {
  if (fd < 0) return;
  if (threads_.empty()) {
    ::close(fd);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    // Descriptors being closed have left the queue: with max_pending_ 2 and 4 threads, up to 6 are
    // still open here.
    closed_.wait(lock, [&] { return pending_.size() < max_pending_; });
    pending_.push_back(fd);
  }
  changed_.notify_one();
}

void DeferredClose::Run() {
  pthread_setname_np(pthread_self(), "close");
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
    // Stopping alone does not end the thread; the queue must be empty too.
    if (pending_.empty()) return;  // stopping, and nothing left
    const int fd = pending_.front();
    pending_.pop_front();
    // Unlocked, so that other threads close meanwhile and Close can queue more.
    lock.unlock();
    ::close(fd);  // a read-only descriptor: nothing to lose if it fails
    lock.lock();
    closed_.notify_one();
  }
}

}  // namespace read_ahead
