// Closes descriptors on a thread of its own, in the order given.  Closing the
// last descriptor of a file whose name is gone frees its blocks, which on
// some file systems (ext4 with discard) costs more than the rest of the
// file's rewrite; on a thread of its own it leaves the commits' path.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <thread>

// Whether the file system holding the host directory dir discards the blocks
// it frees (mounted with "discard"), from /proc/self/mountinfo; false where
// that cannot be told.  There closing a replaced file later halves a run;
// on tmpfs it changes nothing, and on a journaled file system without
// discard the extra thread is a cost without a gain.
bool FreesBlocksSlowly(const char* dir);
// The same for the device "MAJOR:MINOR", from the text of a mountinfo file.
bool DiscardsFreedBlocks(std::istream& mountinfo, const std::string& device);

// How many descriptors a run keeps past their files' commits: kept for the
// files read ahead, and again as many waiting to be closed.  A quarter of
// what the process may open each, so that every other open of the run still
// finds a descriptor free where the limit is low (1024 is common).
std::size_t DescriptorsToKeep();

class DeferredClose {
 public:
  // Close waits while max_pending descriptors wait to be closed.
  explicit DeferredClose(std::size_t max_pending = DescriptorsToKeep());
  ~DeferredClose();  // closes what is left and waits for the thread
  DeferredClose(const DeferredClose&) = delete;
  DeferredClose& operator=(const DeferredClose&) = delete;

  void Close(int fd);

 private:
  void Run();

  const std::size_t max_pending_;
  std::mutex mutex_;
  std::condition_variable changed_;  // the closing thread waits on it
  std::condition_variable closed_;   // Close waits on it
  std::deque<int> pending_;
  bool stopping_ = false;
  std::thread thread_;
};
