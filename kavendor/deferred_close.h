// Closes descriptors on a thread of its own, in the order given.  Closing the
// last descriptor of a file whose name is gone frees its blocks, which on
// some file systems (ext4 with discard) costs more than the rest of the
// file's rewrite; on a thread of its own it leaves the commits' path.
#pragma once

#include <condition_variable>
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

class DeferredClose {
 public:
  DeferredClose();
  ~DeferredClose();  // closes what is left and waits for the thread
  DeferredClose(const DeferredClose&) = delete;
  DeferredClose& operator=(const DeferredClose&) = delete;

  void Close(int fd);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> pending_;
  bool stopping_ = false;
  std::thread thread_;
};
