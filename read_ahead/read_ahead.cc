#include "read_ahead/read_ahead.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "dos/dos_path.h"
#include "dos/text_file.h"
#include "runtime/cores.h"
#include "runtime/errors.h"
#include "runtime/signals.h"

namespace read_ahead {

namespace {

// A room of a worker's own for each text, where the rooms are their own, is
// kept from file to file, but not at the size of a large one.
constexpr std::size_t kKeptRoom = std::size_t{1} << 20;

// Replaced sources closed at once: on ext4 with discard the menu's run over
// the Free Pascal sources took 0.90 s with one, 0.76 s with two, 0.61 to
// 0.65 s with four, 0.58 s with eight.
constexpr unsigned kClosingThreads = 4;

// The most files made and waiting for their turns where each holds only an
// answer: a record of about 260 bytes each.  A file that takes long (the
// Free Pascal sources' 5.7 MB tables, 0.1 s in the structured style) holds
// the turns up while the workers make this many behind it.
constexpr std::size_t kMostAnswersWaiting = std::size_t{1} << 16;

// Whether the new texts are written ahead into work files: only where two
// workers or more may run, for with one the committing thread, which
// otherwise waits for it, does better to write them itself (on two cores the
// Free Pascal sources took 0.87 s so, 1.04 s written ahead); and where the
// file system of the first file makes files without a name.
bool WritesAhead(const DescriptorShares& shares,
                 const std::vector<std::string>& names) {
  return shares.work_files && shares.workers >= 2 && !names.empty() &&
         dos::MakesUnnamedFiles(dos::path::DirectoryPart(names[0]));
}

// A file counts as large, and is taken before the others where files need
// not be taken in order, at this fraction or more of the bytes of the run
// for each worker: on 15 cores the Free Pascal sources' Unicode tables,
// taken where they lie, ended --check 20 ms after the rest.
constexpr std::uint64_t kLargeShare = 16;

// The files of a run large enough to be taken first, largest first.
std::vector<std::size_t> LargestOf(const std::vector<std::uint64_t>& sizes,
                                   unsigned workers) {
  std::uint64_t total = 0;
  for (const std::uint64_t size : sizes) total += size;
  const std::uint64_t large =
      std::max<std::uint64_t>(total / (std::max(workers, 1u) * kLargeShare), 1);
  std::vector<std::size_t> largest;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i] >= large) largest.push_back(i);
  }
  std::stable_sort(
      largest.begin(), largest.end(),
      [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return largest;
}

}  // namespace

unsigned DefaultWorkers() {
  const unsigned cores = runtime::UsableCores();
  return cores > 1 ? cores - 1 : 0;
}

unsigned WorkersOfAWaitingRun() {
  const unsigned cores = runtime::UsableCores();
  return cores > 1 ? cores : 0;
}

ReadAhead::ReadAhead(const std::vector<std::string>& names,
                     const std::vector<std::uint64_t>& sizes, const Job& job,
                     const Options& options)
    : names_(names),
      sizes_(sizes),
      job_(job),
      disk_(*options.disk),
      directories_(names),
      shares_(ShareFreeDescriptors(
          options.workers, options.close_replaced_later && job.Rewrites(),
          job.Rewrites())),
      loading_{&disk_,
               nullptr,
               job.Rewrites(),
               shares_.keep_open,
               WritesAhead(shares_, names),
               false},
      own_rooms_(!job.KeepsTheRoom(loading_)),
      keeps_nothing_(own_rooms_ && job.KeepsNothing() && !shares_.keep_open &&
                     !shares_.work_files),
      max_in_flight_(std::max<std::size_t>(
          std::min(keeps_nothing_ ? kMostAnswersWaiting : shares_.in_flight,
                   names.size()),
          1)),
      slots_(max_in_flight_),
      // Less than a few small files' room is not worth the threads.
      ring_(TextRing::Largest(
          options.budget, std::min<std::size_t>(options.budget, 256 << 10))),
      closer_(shares_.keep_open && ring_.capacity() > 0
                  ? std::make_unique<DeferredClose>(shares_.in_flight,
                                                    kClosingThreads)
                  : nullptr) {
  if (ring_.capacity() == 0) return;
  most_workers_ = static_cast<unsigned>(std::min<std::size_t>(
      shares_.workers, std::max<std::size_t>(names.size(), 1)));
  // Answers wait for their turns in slots of their own: the order the files
  // are made in is free.
  if (keeps_nothing_ && names.size() <= max_in_flight_ && most_workers_ > 1) {
    largest_ = LargestOf(sizes, most_workers_);
    early_.assign(names.size(), kInOrder);
    for (const std::size_t i : largest_) early_[i] = kEarly;
  }
  // With the large files first, the turns wait behind them from the start
  // and would add the workers only one a wait: all of them start at once.
  while (AddWorker() && !largest_.empty()) {
  }
}

bool ReadAhead::AddWorker() {
  if (threads_.size() >= most_workers_) return false;
  // The signals the program asks to end it by reach the run's thread.
  const runtime::signals::BlockForNewThreads blocked;
  try {
    threads_.emplace_back([this] { Work(); });
    return true;
  } catch (const std::system_error&) {
    // A process or memory limit: no more workers than there are.
    most_workers_ = static_cast<unsigned>(threads_.size());
    return false;
  }
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_changed_.notify_all();
  ready_changed_.notify_all();
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
  if (closer_) closer_->Stop();
}

Ahead ReadAhead::Take(std::size_t i) {
  if (threads_.empty() && !AddWorker()) {
    // One file after another, made here where it fits.
    Ahead file;
    const std::size_t need = Need(i);
    char* start = need == 0 || own_rooms_ ? nullptr : ring_.Take(need);
    const bool fits = need != 0 && (own_rooms_ || start != nullptr);
    SlotOf(i).room = {start, fits ? need : 0};
    if (fits && own_rooms_) bytes_in_flight_ += need;
    if (!fits) {
      file.left = true;
    } else {
      Load(i, SlotOf(i).room, own_room_, file);
      own_room_.Trim(kKeptRoom);
    }
    return file;
  }
  std::unique_lock lock(mutex_);
  Slot& slot = SlotOf(i);
  if (!slot.ready && !Taken(i)) {
    // Not taken yet: the room given back since the last wake may hold it.
    given_back_ = released_since_wake_ = 0;
    room_changed_.notify_one();
  }
  if (!slot.ready) {
    // The workers do not keep ahead of the turns, and one more will, as
    // long as the cores have room for it: a file they are past and still at
    // is a large one, or one whose worker the system held up, and another
    // worker takes the next files meanwhile.
    lock.unlock();
    AddWorker();
    lock.lock();
  }
  ready_changed_.wait(lock, [&] { return slot.ready; });
  slot.ready = false;
  return std::move(slot.file);
}

void ReadAhead::Release(std::size_t i, Ahead file) {
  if (closer_) closer_->Close(std::exchange(file.made.open_descriptor, -1));
  bool wake;
  {
    const std::lock_guard lock(mutex_);
    Room& room = SlotOf(i).room;
    if (own_rooms_) {
      bytes_in_flight_ -= room.size;
    } else if (room.size != 0) {
      ring_.GiveBack(room.start, room.size);
    }
    given_back_ += room.size;
    ++released_since_wake_;
    room = {};
    ++released_;
    // Workers that wait for room are woken once a good part of the block or
    // of the files in flight is free again, not for each file: a wake costs
    // this thread a good part of a commit's work on a fast disk.  The turn
    // that finds its file not taken yet wakes them at once (Take).
    wake = given_back_ >= ring_.capacity() / 16 ||
           released_since_wake_ >= (max_in_flight_ + 15) / 16;
    if (wake) given_back_ = released_since_wake_ = 0;
  }
  // One worker at a time: the one woken passes the word on once it has
  // taken a file (TakeNext), so that room wakes one worker and not all of
  // them, which on many cores cost more than the work.
  if (wake) room_changed_.notify_one();
}

void ReadAhead::Work() {
  // Named, so that top -H and the like tell the workers apart.
  pthread_setname_np(pthread_self(), "read-ahead");
  // What a worker cannot allocate is the failure of the file it loads,
  // reported when that file's turn comes, not the end of the program.
  const runtime::OutOfMemoryThrows failures_recorded;
  OwnRoom own;
  std::size_t i;
  while (TakeNext(i)) {
    Ahead file;
    try {
      Load(i, SlotOf(i).room, own, file);  // the room was set by TakeNext
    } catch (const std::bad_alloc&) {
      // Left for its turn, which needs less memory for it: only memory that
      // runs out there is the run's failure.
      file = Ahead{};
      file.left = true;
    }
    own.Trim(kKeptRoom);
    bool awaited;
    bool room_back = false;
    {
      const std::lock_guard lock(mutex_);
      Slot& slot = SlotOf(i);
      slot.file = std::move(file);
      slot.ready = true;
      awaited = i == released_;
      if (keeps_nothing_ && slot.room.size != 0) {
        // Nothing of it waits in a room: its bytes are free at once.
        bytes_in_flight_ -= slot.room.size;
        slot.room = {};
        room_back = true;
      }
    }
    // The run's thread waits for the next file in order and no other: a
    // wake for each file made would take a core from the workers each time.
    if (awaited) ready_changed_.notify_one();
    if (room_back) room_changed_.notify_one();
  }
}

// Files are taken in the order of the run, each with its room, so that the
// file the run's thread waits for never waits behind later ones; a file that
// does not fit waits until files whose turn is done have given theirs back
// (one alone always fits).
bool ReadAhead::TakeNext(std::size_t& i) {
  std::unique_lock lock(mutex_);
  char* start = nullptr;
  room_changed_.wait(lock, [&] {
    const std::size_t next = NextToTake();
    if (stopping_ || next == names_.size()) return true;
    if (next - released_ >= max_in_flight_) return false;
    const std::size_t need = Need(next);
    if (need == 0) return true;
    if (own_rooms_) {
      return bytes_in_flight_ == 0 ||
             bytes_in_flight_ + need <= ring_.capacity();
    }
    return (start = ring_.Take(need)) != nullptr;
  });
  const bool taken = !stopping_ && NextToTake() != names_.size();
  if (taken) {
    i = NextToTake();
    PassNextTaken();
    const std::size_t need = Need(i);
    if (own_rooms_) {
      bytes_in_flight_ += need;
      SlotOf(i).room = {nullptr, need};
    } else {
      SlotOf(i).room = {start, start == nullptr ? 0 : need};
    }
  }
  lock.unlock();
  // The next file may fit too, or there is none left: another waiting
  // worker looks.
  room_changed_.notify_one();
  return taken;
}

std::size_t ReadAhead::NextToTake() const {
  return largest_taken_ < largest_.size() ? largest_[largest_taken_] : next_;
}

void ReadAhead::PassNextTaken() {
  if (largest_taken_ < largest_.size()) {
    early_[largest_[largest_taken_++]] = kEarlyTaken;
  } else if (next_ < names_.size()) {
    ++next_;
  }
  // The large ones were taken before.
  while (largest_taken_ == largest_.size() && next_ < early_.size() &&
         early_[next_] != kInOrder) {
    ++next_;
  }
}

bool ReadAhead::Taken(std::size_t i) const {
  if (!early_.empty() && early_[i] != kInOrder) return early_[i] == kEarlyTaken;
  return i < next_;
}

std::size_t ReadAhead::Need(std::size_t i) const {
  const std::size_t need = job_.RoomFor(i, sizes_[i], loading_);
  return need > ring_.capacity() / 2 ? 0 : need;
}

char* ReadAhead::OwnRoom::Fit(std::size_t size) {
  if (size > size_) {
    block_.reset();  // before the next is made
    block_ = std::make_unique_for_overwrite<char[]>(size);
    size_ = size;
  }
  return block_.get();
}

void ReadAhead::OwnRoom::Trim(std::size_t most) {
  if (size_ <= most) return;
  block_.reset();
  size_ = 0;
}

void ReadAhead::Load(std::size_t i, Room room, OwnRoom& own, Ahead& file) {
  if (room.size == 0) {
    file.left = true;
    return;
  }
  rewrite::Loading loading = loading_;
  loading.listing = directories_.ListingOf(i);
  if (own_rooms_) {
    room.start = own.Fit(room.size);
    loading.room_reused = true;
  }
  const std::span<char> all(room.start, room.size);
  rewrite::TextMadeAhead& made = file.made;
  if (!rewrite::LoadSource(names_[i], all, loading, made)) {
    file = Ahead{};
    file.left = true;
    return;
  }
  // The run's thread needs the source only for its names and what it was
  // when it was opened; its buffer goes back on the thread that made it.
  made.source->FreeBuffer();
  if (!rewrite::FailureOf(made).ok()) return;
  if (!job_.Make(i, all.subspan(made.text.size()), loading, file)) {
    // Rare enough that reading it once more costs less than a larger room
    // for every file.
    file = Ahead{};
    file.left = true;
  }
}

}  // namespace read_ahead
