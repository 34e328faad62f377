// The read-ahead of a batch run: worker threads open, read and transform the
// files of the run into memory, in the run's order and ahead of it, while
// the run's own thread commits them one after another through TEMP.PAS.
//
// A worker never ends the program and never touches the screen, the work
// file or the report: what fails on its side is recorded with the file and
// reported by the committing thread when that file's turn comes, at the
// point of the file's lifecycle where the failure would have been met.
// Memory is bounded by a budget for the text in flight (each file's new text
// while it waits), made once and reused from file to file; a file larger
// than half the budget, or whose new text outgrows the room it was given,
// is left to the committing thread, which rewrites it streaming.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/disk.h"
#include "dos/text_file.h"
#include "engine/settings.h"
#include "kavendor/descriptor_shares.h"
#include "kavendor/text_ring.h"
#include "rewrite/source_rewrite.h"
#include "runtime/program_exit.h"

namespace dos {
class DirectoryListing;
}

// One file as a worker left it.
struct PrefetchedFile {
  PrefetchedFile() = default;
  PrefetchedFile(PrefetchedFile&& other) noexcept { *this = std::move(other); }
  PrefetchedFile& operator=(PrefetchedFile&& other) noexcept;
  ~PrefetchedFile();  // closes text.open_descriptor

  // Too large, its new text outgrew the room it had, or the worker ran out
  // of memory or descriptors for it: the committer reads it itself.
  bool streamed = false;
  // The source and its new text, in the file's room of the prefetcher until
  // it is released.  Its open_descriptor, a second descriptor of the source
  // kept open past the rename so that the old text's blocks are freed when
  // it is closed (off the commits' path) and not in the rename, is this
  // record's to close; -1: none.
  rewrite::TextMadeAhead text;
};

class Prefetcher {
 public:
  // Starts a worker over names (which, with settings, dictionary and
  // listing, must outlive the prefetcher and stay unchanged), with a block
  // of text of the budget or of what memory allows; each time the committer
  // has to wait for a file, one more, up to shares.workers: the workers
  // follow what the commits take, on as many cores as they need.  With
  // signals the program asks to end it blocked, so that they reach the
  // committing thread.  sizes: each file's size as the search found it.
  // Threads the system refuses to make mean fewer workers: see workers().
  Prefetcher(const std::vector<std::string>& names,
             const std::vector<std::uint64_t>& sizes, const Settings& settings,
             const Dictionary& dictionary, const dos::DirectoryListing* listing,
             const DescriptorShares& shares, std::size_t budget,
             dos::Disk& disk = dos::HostDisk());
  ~Prefetcher();  // stops the workers and waits for them

  // The workers running so far.  With none (no thread or no block could be
  // made), Take would wait for ever: the run goes one file after another
  // instead.
  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
  Prefetcher(const Prefetcher&) = delete;
  Prefetcher& operator=(const Prefetcher&) = delete;

  // Waits until file i (taken in order from 0) is ready and hands it over;
  // once it is committed, Release gives its room back for the next files.
  PrefetchedFile Take(std::size_t i);
  void Release(std::size_t i, PrefetchedFile file);

  // Stops the workers (each finishes the file it is working on) and waits
  // for them; what they held is dropped.
  void Stop();

 private:
  struct Room {
    char* start = nullptr;
    std::size_t size = 0;
  };
  class RoomFill;

  // One more worker, if there may be more and the system makes the thread.
  // Only on the committing thread.
  bool AddWorker();
  void Work();
  // Waits for the next file and its room; false once there is none.
  bool TakeNext(std::size_t& i);
  void Load(std::size_t i, dos::TextFile& into_room, RoomFill& fill,
            PrefetchedFile& file);
  // The room file i takes: none when it is left to the committer.
  std::size_t Need(std::size_t i) const;

  const std::vector<std::string>& names_;
  const std::vector<std::uint64_t>& sizes_;
  const Settings& settings_;
  const KeyIndex key_index_;  // the dictionary's lookup, for every worker
  const dos::DirectoryListing* listing_;
  dos::Disk& disk_;
  const bool keep_replaced_open_;  // PrefetchedFile::kept_open is wanted

  std::mutex mutex_;
  std::condition_variable ready_changed_;  // the committer waits on it
  std::condition_variable room_changed_;   // the workers wait on it
  // Files taken and not released yet: each holds its record, which is not
  // in the budget, and maybe a descriptor kept open.  However small the
  // files, no more than this.
  const std::size_t max_in_flight_;
  // File i in slot i % max_in_flight_, which the file max_in_flight_ before
  // it has left by the time it is taken: the records take as much memory
  // for any number of files.
  struct Slot {
    PrefetchedFile file;
    bool ready = false;
    Room room;  // what the file holds of the ring
  };
  std::vector<Slot> slots_;
  Slot& SlotOf(std::size_t i) { return slots_[i % slots_.size()]; }
  std::size_t next_ = 0;  // the next file a worker takes
  std::size_t released_ = 0;
  // The budget: every text in flight is held in it, and it is made once, so
  // that neither the texts' growth nor the threads' allocators add to it.
  TextRing ring_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  unsigned most_workers_ = 0;
  // Made last: a way out of the program stops the workers first.
  const runtime::StopBeforeExit stop_before_exit_{[this] { Stop(); }};
};

// How many workers a run may have: one fewer than the cores this process
// may run on, so that with the committing thread the run uses at most as
// many threads as cores (none on a one-core machine).  How many it starts
// follows the commits (see Prefetcher).
unsigned DefaultWorkers();
