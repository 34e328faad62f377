// The read-ahead of a run over files: worker threads open and read the
// next files of the run, in the run's order and ahead of it, and make of
// each what its turn needs (the job: a new text to put in the file's place,
// a comparison, a text to show), while the run's own thread takes one file
// after another in order and finishes it.  So output, messages and status
// come as from one file after another, however many cores did the work.
//
// A worker never ends the program, and never touches the screen, a name of
// the directory or a report: what fails on its side is recorded with the
// file and reported by the run's thread when that file's turn comes.  A new
// text to put in place is written ahead into the file's work file, which
// gets its name TEMP.PAS only at its turn (rewrite::WriteAhead), where the
// file system can make a file without a name; else it waits in memory.
// What the files in flight hold is bounded by a budget (their texts, or
// their new texts in their work files), and the texts in memory by one
// block, made once and reused from file to file; a file whose share would
// take more than half of it, or whose new text outgrows its room, is left
// to the run's thread, which does it at its turn without the read-ahead.
// Descriptors are shared so that the run finishes at any limit of open
// files at which one file after another does (descriptor_shares.h), and the
// files of each directory share one listing of it (directories.h).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dos/disk.h"
#include "dos/name_list.h"
#include "read_ahead/deferred_close.h"
#include "read_ahead/descriptor_shares.h"
#include "read_ahead/directories.h"
#include "read_ahead/text_ring.h"
#include "rewrite/made_ahead.h"
#include "runtime/program_exit.h"

namespace read_ahead {

// One file as the workers leave it for its turn.
struct Ahead {
  // Not made ahead: the run's thread does it at its turn (too large for the
  // budget, a link to be rewritten, memory or descriptors that ran out on a
  // worker, a file the job leaves).
  bool left = false;
  // The source as read, its failures, and the new text the job made of it.
  rewrite::TextMadeAhead made;
  bool changed = false;  // the new text differs from the text
  std::string shown;     // what the job made of it to show, if anything
  // The job chose to make nothing of it, and its turn passes it over.
  bool passed_over = false;
};

// What the workers make of each file.  Used by any number of them at once.
class Job {
 public:
  virtual ~Job() = default;

  // Whether the files are rewritten in place (see rewrite::Loading).
  virtual bool Rewrites() const = 0;
  // Whether what Make leaves in a file's room is needed at its turn, where
  // files are loaded as loading says; if not, each worker reads into a room
  // of its own, used again for its next file.
  virtual bool KeepsTheRoom(const rewrite::Loading& loading) const = 0;
  // Whether a file once made holds nothing to its turn but what the job
  // found of it (a comparison's answer): its room then counts only while it
  // is made, and many more files may wait made for their turns, so that
  // one slow file does not hold the workers up behind it.
  virtual bool KeepsNothing() const { return false; }
  // The room file i takes while it waits for its turn, its text of size
  // bytes and one more byte included, where it is loaded as loading says;
  // 0: the file is left for its turn.
  virtual std::size_t RoomFor(std::size_t i, std::uint64_t size,
                              const rewrite::Loading& loading) const = 0;
  // Makes of file.made.text, read whole and without failure, what the turn
  // of file i needs, in room (the room less the text) or, where loading
  // lets it, in a work file written ahead.  False: it does not fit, and the
  // file is left for its turn.
  virtual bool Make(std::size_t i, std::span<char> room,
                    const rewrite::Loading& loading, Ahead& file) const = 0;
};

struct Options {
  // Workers at most (the run starts one, see ReadAhead); 0: none, and the
  // run's thread does each file itself at its turn.
  unsigned workers = 0;
  std::size_t budget = 0;  // bytes of room in flight
  // Whether each replaced source is closed on a thread of its own after its
  // commit, so that freeing its blocks leaves the commits' path (see
  // FreesBlocksSlowly); only for a job that rewrites.
  bool close_replaced_later = false;
  // The disk the files are on (a test's may fail chosen operations).
  dos::Disk* disk = &dos::HostDisk();
};

class ReadAhead {
 public:
  // Starts a worker over the files named (DOS paths), with a block of the
  // budget or of what memory allows; each time the run's thread has to wait
  // for a file, one more, up to the options' and the descriptors' share:
  // the workers follow what the turns take, on as many cores as they need.
  // Where the job keeps nothing of a file made, the largest files are made
  // first, and all the workers start at once.
  // sizes: each file's size as found before.  names, sizes and job must
  // outlive the read-ahead and stay unchanged.  With the signals the program
  // asks to end it blocked, so that they reach the run's thread.  Threads
  // the system refuses to make mean fewer workers: see workers().
  ReadAhead(const std::vector<std::string>& names,
            const std::vector<std::uint64_t>& sizes, const Job& job,
            const Options& options);
  ~ReadAhead();  // stops the workers and waits for them
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The workers running so far; with none, Take makes each file itself.
  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

  // The listing of the directory of file i, for the lookups of its turn.
  const dos::DirectoryListing* ListingOf(std::size_t i) {
    return directories_.ListingOf(i);
  }

  // File i (taken in order from 0) as the workers left it, waited for; with
  // no worker, made here.  Once its turn is done, Release gives its room
  // back for the next files, and closes (or has closed) the descriptor it
  // kept.
  Ahead Take(std::size_t i);
  void Release(std::size_t i, Ahead file);

  // Stops the workers (each finishes the file it is working on) and waits
  // for them; what they held is dropped.
  void Stop();

 private:
  struct Room {
    char* start = nullptr;
    std::size_t size = 0;
  };
  // A worker's own room for the texts it reads, grown as they need and kept
  // from file to file.
  class OwnRoom {
   public:
    char* Fit(std::size_t size);
    // Given back where it grew larger than most.
    void Trim(std::size_t most);

   private:
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
  };

  // One more worker, if there may be more and the system makes the thread.
  // Only on the run's thread.
  bool AddWorker();
  void Work();
  // Waits for the next file and its room; false once there is none.
  bool TakeNext(std::size_t& i);
  // Reads file i into room (or, where the texts are read into the workers'
  // own rooms, into own) and has the job make what its turn needs.
  void Load(std::size_t i, Room room, OwnRoom& own, Ahead& file);
  // The room file i takes: 0 when it is left for its turn.
  std::size_t Need(std::size_t i) const;
  // The file a worker takes next (names_.size(): none is left), and the
  // step past it.
  std::size_t NextToTake() const;
  void PassNextTaken();
  // Whether a worker has taken file i.
  bool Taken(std::size_t i) const;

  const std::vector<std::string>& names_;
  const std::vector<std::uint64_t>& sizes_;
  const Job& job_;
  dos::Disk& disk_;
  Directories directories_;
  const DescriptorShares shares_;
  // How every file is loaded, but for its directory's listing.
  const rewrite::Loading loading_;
  // Where the job keeps nothing in the rooms to the files' turns (the new
  // texts are written ahead into work files, a comparison leaves only its
  // answer), each worker reads each text into a room of its own, and the
  // block only counts the bytes in flight: files need no room in order, and
  // one far ahead that takes a good part of the block starts as soon as
  // that many bytes are free.
  const bool own_rooms_;
  // The job keeps nothing of a file made (Job::KeepsNothing) and no
  // descriptor waits with it.
  const bool keeps_nothing_;

  std::mutex mutex_;
  std::condition_variable ready_changed_;  // the run's thread waits on it
  std::condition_variable room_changed_;   // the workers wait on it
  // Files taken and not released yet: each holds its record, which is not
  // in the budget, and maybe a descriptor kept open.  However small the
  // files, no more than this; where the job keeps nothing, up to
  // kMostAnswersWaiting of them.
  const std::size_t max_in_flight_;
  // File i in slot i % max_in_flight_, which the file max_in_flight_ before
  // it has left by the time it is taken: the records take as much memory
  // for any number of files.
  struct Slot {
    Ahead file;
    bool ready = false;
    Room room;  // what the file holds of the ring
  };
  std::vector<Slot> slots_;
  Slot& SlotOf(std::size_t i) { return slots_[i % slots_.size()]; }
  // The files large enough that one started late would hold the end of
  // the run up, largest first: where the job keeps nothing of a file made
  // and every file has a slot of its own, the workers take these before
  // the others, which they take in order (next_).  early_[i]: whether file
  // i is one of them, and taken.
  enum Early : std::uint8_t { kInOrder, kEarly, kEarlyTaken };
  std::vector<std::size_t> largest_;
  std::vector<Early> early_;
  std::size_t largest_taken_ = 0;
  std::size_t next_ = 0;  // the next file in order a worker takes
  std::size_t released_ = 0;
  // own_rooms_: what the rooms would hold (keeps_nothing_: those being
  // made).
  std::size_t bytes_in_flight_ = 0;
  OwnRoom own_room_;  // the run's thread's, with no worker
  // What came back since the workers waiting for room were woken last.
  std::size_t given_back_ = 0;  // bytes
  std::size_t released_since_wake_ = 0;
  // The budget: every text in flight is held in it, and it is made once, so
  // that neither the texts' growth nor the threads' allocators add to it.
  TextRing ring_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  unsigned most_workers_ = 0;
  // Where the descriptors kept past their commit are closed; made before
  // the way out below, whose stop comes first.
  const std::unique_ptr<DeferredClose> closer_;
  // Made last: a way out of the program stops the workers first.
  const runtime::StopBeforeExit stop_before_exit_{[this] { Stop(); }};
};

// How many workers a run may have: one fewer than the cores this process
// may run on, so that with the run's thread the run uses at most as many
// threads as cores (none on a one-core machine).  How many it starts
// follows the turns (see ReadAhead).
unsigned DefaultWorkers();

// How many workers a run may have whose own thread only takes what they
// made and shows it (no commit of its own): as many as the cores, since
// that thread mostly waits; none on a one-core machine.
unsigned WorkersOfAWaitingRun();

}  // namespace read_ahead
