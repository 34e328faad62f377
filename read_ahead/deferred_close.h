// Closes descriptors on threads of their own.  Closing the last descriptor
// of a file whose name is gone frees its blocks, which on some file systems
// (ext4 with discard) costs more than the rest of the file's rewrite: on
// threads of their own it leaves the commits' path, and several closes at
// once keep the disk's queue busy, where one after another waits for each
// discard in turn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/program_exit.h"

namespace read_ahead {

// Whether the file system holding the host directory dir discards the blocks
// it frees (mounted with "discard"), from /proc/self/mountinfo; false where
// that cannot be told.  There closing a replaced file later halves a run;
// on tmpfs it changes nothing, and on a journaled file system without
// discard the extra thread is a cost without a gain.
bool FreesBlocksSlowly(const char* dir);
// The same for the device "MAJOR:MINOR", from the text of a mountinfo file.
bool DiscardsFreedBlocks(std::istream& mountinfo, const std::string& device);

class DeferredClose {
 public:
  // Close waits while max_pending descriptors wait to be closed; threads
  // close them, in the order given, each as soon as one is free.  Where the
  // system refuses every thread, Close closes at once.
  explicit DeferredClose(std::size_t max_pending, unsigned threads = 1);
  ~DeferredClose();  // Stop
  DeferredClose(const DeferredClose&) = delete;
  DeferredClose& operator=(const DeferredClose&) = delete;

  void Close(int fd);

  // Closes what is left and waits for the threads; Close then closes at
  // once.
  void Stop();

 private:
  void Run();

  const std::size_t max_pending_;
  std::mutex mutex_;
  std::condition_variable changed_;  // the closing threads wait on it
  std::condition_variable closed_;   // Close waits on it
  std::deque<int> pending_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  // Made last: a way out of the program stops the threads first.
  const runtime::StopBeforeExit stop_before_exit_{[this] { Stop(); }};
};

}  // namespace read_ahead
