#include "kavendor/prefetch.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

#include "engine/line_pass.h"
#include "rewrite/file_pass.h"
#include "runtime/cores.h"
#include "runtime/signals.h"

PrefetchedFile& PrefetchedFile::operator=(PrefetchedFile&& other) noexcept {
  if (this == &other) return *this;
  if (text.open_descriptor >= 0) ::close(text.open_descriptor);
  streamed = other.streamed;
  text = std::move(other.text);
  other.text.open_descriptor = -1;
  return *this;
}

PrefetchedFile::~PrefetchedFile() {
  if (text.open_descriptor >= 0) ::close(text.open_descriptor);
}

unsigned DefaultWorkers() {
  const unsigned cores = runtime::UsableCores();
  return cores > 1 ? cores - 1 : 0;
}

Prefetcher::Prefetcher(const std::vector<std::string>& names,
                       const std::vector<std::uint64_t>& sizes,
                       const Settings& settings, const Dictionary& dictionary,
                       const dos::DirectoryListing* listing,
                       const DescriptorShares& shares, std::size_t budget,
                       dos::Disk& disk)
    : names_(names),
      sizes_(sizes),
      settings_(settings),
      key_index_(dictionary),
      listing_(listing),
      disk_(disk),
      keep_replaced_open_(shares.keep_open),
      max_in_flight_(
          std::max<std::size_t>(std::min(shares.in_flight, names.size()), 1)),
      slots_(max_in_flight_),
      // Less than a few small files' room is not worth the threads.
      ring_(
          TextRing::Largest(budget, std::min<std::size_t>(budget, 256 << 10))) {
  if (ring_.capacity() == 0) return;
  most_workers_ = static_cast<unsigned>(std::min<std::size_t>(
      shares.workers, std::max<std::size_t>(names.size(), 1)));
  AddWorker();
}

bool Prefetcher::AddWorker() {
  if (threads_.size() >= most_workers_) return false;
  // The signals the program asks to end it by reach the committing thread.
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

Prefetcher::~Prefetcher() { Stop(); }

void Prefetcher::Stop() {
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
}

PrefetchedFile Prefetcher::Take(std::size_t i) {
  std::unique_lock lock(mutex_);
  Slot& slot = SlotOf(i);
  if (!slot.ready && next_ <= i + threads_.size()) {
    // The files the workers are at begin with this one: they do not keep
    // ahead of the commits, and one more will, as long as the cores have
    // room for it.  (Where they are further on, this file is a slow one,
    // waited for whatever their number.)
    lock.unlock();
    AddWorker();
    lock.lock();
  }
  ready_changed_.wait(lock, [&] { return slot.ready; });
  slot.ready = false;
  return std::move(slot.file);
}

void Prefetcher::Release(std::size_t i, PrefetchedFile file) {
  file.text.lines = file.text.rest = {};
  {
    const std::lock_guard lock(mutex_);
    Room& room = SlotOf(i).room;
    if (room.size != 0) ring_.GiveBack(room.start, room.size);
    room = {};
    ++released_;
  }
  // One worker at a time: the one woken passes the word on once it has
  // taken a file (TakeNext), so that room for one file wakes one worker and
  // not all of them, which on many cores cost more than the work.
  room_changed_.notify_one();
}

// The bytes written to a file's room; once they outgrow it, nothing more.
class Prefetcher::RoomFill {
 public:
  void Start(char* start, std::size_t size) {
    start_ = start;
    size_ = size;
    used_ = 0;
    overflowed_ = false;
  }
  void Append(std::string_view bytes) {
    if (overflowed_ || bytes.size() > size_ - used_) {
      overflowed_ = true;
      return;
    }
    std::copy(bytes.begin(), bytes.end(), start_ + used_);
    used_ += bytes.size();
  }
  // Makes what file writes, up to its Close, the next bytes of the room.
  void Receive(dos::TextFile& file) {
    file.AssignSink([this](std::string_view b) { Append(b); }, "memory");
  }
  bool overflowed() const { return overflowed_; }
  std::string_view Written(std::size_t from) const {
    return {start_ + from, used_ - from};
  }

 private:
  char* start_ = nullptr;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
  bool overflowed_ = false;
};

void Prefetcher::Work() {
  // Named, so that top -H and the like tell the workers apart.
  pthread_setname_np(pthread_self(), "read-ahead");
  // What a worker cannot allocate is the failure of the file it loads,
  // reported when that file's turn comes, not the end of the program.
  const runtime::OutOfMemoryThrows failures_recorded;
  // The new texts' way into the rooms, made once for every file of the
  // worker; the sink writes to fill, which outlives any file's failure.
  RoomFill fill;
  dos::TextFile into_room;
  std::size_t i;
  while (TakeNext(i)) {
    PrefetchedFile file;
    try {
      Load(i, into_room, fill, file);
    } catch (const std::bad_alloc&) {
      // Left to the committer, which needs less memory for it: only memory
      // that runs out there is the run's failure.
      into_room.Close();
      file = PrefetchedFile{};
      file.streamed = true;
    }
    // On the thread that made it; the committer needs the source only for
    // its names and what it was when opened.
    if (file.text.source) file.text.source->FreeBuffer();
    {
      const std::lock_guard lock(mutex_);
      Slot& slot = SlotOf(i);
      slot.file = std::move(file);
      slot.ready = true;
    }
    ready_changed_.notify_one();
  }
}

// Files are taken in the order of the run, each with its room, so that the
// file the committer waits for never waits behind later ones; a file that
// does not fit waits until committed files have given theirs back (one
// alone always fits).
bool Prefetcher::TakeNext(std::size_t& i) {
  std::unique_lock lock(mutex_);
  char* start = nullptr;
  room_changed_.wait(lock, [&] {
    if (stopping_ || next_ == names_.size()) return true;
    if (next_ - released_ >= max_in_flight_) return false;
    const std::size_t need = Need(next_);
    return need == 0 || (start = ring_.Take(need)) != nullptr;
  });
  const bool taken = !stopping_ && next_ != names_.size();
  if (taken) {
    i = next_++;
    SlotOf(i).room = {start, start == nullptr ? 0 : Need(i)};
  }
  lock.unlock();
  // The next file may fit too, or there is none left: another waiting
  // worker looks.
  room_changed_.notify_one();
  return taken;
}

std::size_t Prefetcher::Need(std::size_t i) const {
  // The new text is about as long as the old one: compaction takes blanks
  // out, the nesting puts some in.  A quarter more and 256 bytes hold the
  // new text of all but one of the 9,197 files of the Free Pascal sources;
  // one that outgrows its room is read again by the committer.
  const std::size_t budget = ring_.capacity();
  if (sizes_[i] > budget / 2) return 0;
  const std::size_t size = sizes_[i];
  return std::min(size + size / 4 + 256, budget);
}

void Prefetcher::Load(std::size_t i, dos::TextFile& into_room,
                      RoomFill& fill, PrefetchedFile& file) {
  rewrite::TextMadeAhead& made = file.text;
  made.source = std::make_unique<dos::TextFile>(disk_);
  dos::TextFile& source = *made.source;
  source.Assign(names_[i], listing_);
  made.open_error = source.Reset();
  if (made.open_error == runtime::kTooManyOpenFiles) {
    // Descriptors the committer's turn will have again.
    file = PrefetchedFile{};
    file.streamed = true;
    return;
  }
  if (made.open_error != runtime::kOk) return;
  const auto size = static_cast<std::size_t>(source.Opened().st_size);
  // A link may lead to a file that an earlier commit of this run replaces:
  // it is read when its turn has come, as the committer reads it.
  const bool link = source.MayBeThroughLink();
  const Room room = SlotOf(i).room;  // set by TakeNext on this thread
  if (link || room.size == 0 || size > room.size) {
    source.Close();
    file.streamed = true;
    return;
  }
  fill.Start(room.start, room.size);
  fill.Receive(into_room);
  LinePass pass(settings_, key_index_);
  const runtime::Status passed = rewrite::RunPass(source, into_room, pass);
  into_room.Close();
  made.lines = fill.Written(0);
  made.line_count = pass.line_count();
  if (!passed.ok()) {
    made.pass_error = passed.code();
  } else {
    fill.Receive(into_room);
    made.rest_error = rewrite::CopyRest(source, into_room).code();
    into_room.Close();
    made.rest = fill.Written(made.lines.size());
    if (made.rest_error == runtime::kOk) {
      made.without_attributes = !source.MayHaveAttributes();
      if (keep_replaced_open_) {
        made.open_descriptor = source.DuplicateDescriptor();
      }
      made.close_error = source.Close();
    }
  }
  if (fill.overflowed()) {
    // Rare enough that reading it once more costs less than a larger room
    // for every file.
    PrefetchedFile outgrown;
    outgrown.text.source = std::move(made.source);
    outgrown.text.source->Close();
    outgrown.streamed = true;
    file = std::move(outgrown);
  }
}
