// How a run with workers reading ahead shares the descriptors the process
// may still open, so that the run finishes at any limit of open files at
// which one file after another does: the run's own thread's opens (the
// source, TEMP.PAS, the lock, the flush) are kept free first, and the
// read-ahead gets what is left.
#pragma once

#include <cstddef>

namespace read_ahead {

struct DescriptorShares {
  unsigned workers = 0;  // workers that may open a source at once
  // Whether replaced sources are kept open past their commit, to be closed
  // by a thread of its own; if not, they are closed where they are read.
  bool keep_open = false;
  // Whether each file read ahead keeps its work file, written ahead, open
  // until its turn.
  bool work_files = false;
  // Files read ahead and not yet committed, at most; with keep_open as many
  // again may wait for the closing thread.
  std::size_t in_flight = 0;
};

// Descriptors the run's own thread may have open at once beside those open
// when the run starts: a streamed source, TEMP.PAS, the lock of the
// directory it writes in, a directory read by a lookup or by the flush, and
// one to spare.
inline constexpr std::size_t kCommitterDescriptors = 5;
// Descriptors a worker may have open at once: a source, and its second
// descriptor or a directory read by a lookup; and a work file it writes.
inline constexpr std::size_t kWorkerDescriptors = 2;
inline constexpr std::size_t kWorkerWritingDescriptors = 3;
// The most sources kept open however high the limit: 1,024 pending closes
// held up the commits on a disk that discards; this many did not.
inline constexpr std::size_t kMostKeptOpen = 4096;
// The most files in flight when none keeps a descriptor: their records are
// not in the budget of the texts.
inline constexpr std::size_t kMostInFlight = 1024;

// The shares of free descriptors (the limit less those open) for up to
// workers workers, keeping replaced sources open, and work files written
// ahead, only where keep_open and work_files ask for it and a quarter of
// what the workers leave holds at least one of each file in flight: the
// files in flight keep at most two quarters, the closing thread's at most a
// quarter, and the rest stays free for whatever else opens a file meanwhile.
DescriptorShares ShareDescriptors(std::size_t free, unsigned workers,
                                  bool keep_open, bool work_files = false);

// The same for what this process may still open now; and the process's
// table of descriptors is made as large as the shares take, while the
// threads that will use them are not there yet: a table that grows while
// threads run has the thread that opens, and every other that opens
// meanwhile, wait for all of them (a grace period of the kernel's, some
// milliseconds).
DescriptorShares ShareFreeDescriptors(unsigned workers, bool keep_open,
                                      bool work_files = false);

// Descriptors the process may still open: the soft limit less those open.
std::size_t FreeDescriptors();

}  // namespace read_ahead
