#include "kavendor/prefetch.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "runtime/signals.h"

PrefetchedFile& PrefetchedFile::operator=(PrefetchedFile&& other) noexcept {
  if (this == &other) return *this;
  if (kept_open >= 0) ::close(kept_open);
  streamed = other.streamed;
  source = std::move(other.source);
  open_error = other.open_error;
  lines = std::move(other.lines);
  rest = std::move(other.rest);
  line_count = other.line_count;
  pass_error = other.pass_error;
  rest_error = other.rest_error;
  close_error = other.close_error;
  kept_open = std::exchange(other.kept_open, -1);
  return *this;
}

PrefetchedFile::~PrefetchedFile() {
  if (kept_open >= 0) ::close(kept_open);
}

unsigned DefaultWorkers() {
  unsigned cores = std::thread::hardware_concurrency();
#ifdef CPU_COUNT
  // The cores this process may run on (taskset, a container's limit).
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
  return cores > 1 ? std::min(cores - 1, kMaxWorkers) : 0;
}

Prefetcher::Prefetcher(const std::vector<std::string>& names,
                       const std::vector<std::uint64_t>& sizes,
                       const Settings& settings, const Dictionary& dictionary,
                       const dos::DirectoryListing* listing, unsigned workers,
                       std::size_t budget, bool keep_replaced_open)
    : names_(names),
      sizes_(sizes),
      settings_(settings),
      key_index_(dictionary),
      listing_(listing),
      budget_(budget),
      keep_replaced_open_(keep_replaced_open),
      files_(names.size()),
      ready_(names.size(), false),
      held_(names.size(), 0) {
  const signals::BlockForNewThreads blocked;
  const unsigned n =
      std::min<std::size_t>(workers, std::max<std::size_t>(names.size(), 1));
  for (unsigned t = 0; t < n; ++t) threads_.emplace_back([this] { Work(); });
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
  ready_changed_.wait(lock, [&] { return ready_[i]; });
  return std::move(files_[i]);
}

void Prefetcher::Release(std::size_t i, PrefetchedFile file) {
  {
    const std::lock_guard lock(mutex_);
    in_flight_ -= held_[i];
    held_[i] = 0;
    for (std::string* text : {&file.lines, &file.rest}) {
      // A quarter of the budget is kept: enough for the texts of the files
      // the workers are working on.
      if (text->capacity() == 0 ||
          spare_bytes_ + text->capacity() > budget_ / 4) {
        continue;
      }
      text->clear();
      spare_bytes_ += text->capacity();
      spare_.push_back(std::move(*text));
    }
  }
  room_changed_.notify_all();
}

// A committed text with room for size bytes if there is one, else the
// largest; an empty one when none is spare.
std::string Prefetcher::SpareText(std::size_t size) {
  const std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  auto best = spare_.begin();
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    const bool fits = it->capacity() >= size;
    const bool best_fits = best->capacity() >= size;
    if (fits ? !best_fits || it->capacity() < best->capacity()
             : !best_fits && it->capacity() > best->capacity()) {
      best = it;
    }
  }
  std::string text = std::move(*best);
  spare_.erase(best);
  spare_bytes_ -= text.capacity();
  return text;
}

// Files are taken in the order of the run, each with its room in the
// budget, so that the file the committer waits for never waits behind later
// ones; a file that does not fit waits until committed files have given
// theirs back (one alone always fits).
void Prefetcher::Work() {
  for (;;) {
    std::size_t i;
    {
      std::unique_lock lock(mutex_);
      room_changed_.wait(lock, [&] {
        return stopping_ || next_ == names_.size() || in_flight_ == 0 ||
               in_flight_ + Need(next_) <= budget_;
      });
      if (stopping_ || next_ == names_.size()) return;
      i = next_++;
      held_[i] = Need(i);
      in_flight_ += held_[i];
    }
    PrefetchedFile file;
    Load(i, file);
    {
      const std::lock_guard lock(mutex_);
      files_[i] = std::move(file);
      ready_[i] = true;
    }
    ready_changed_.notify_one();
  }
}

std::size_t Prefetcher::Need(std::size_t i) const {
  // The new text is about as long as the old one.
  return sizes_[i] > budget_ / 2 ? 0 : std::max<std::size_t>(sizes_[i], 1);
}

void Prefetcher::Load(std::size_t i, PrefetchedFile& file) {
  const std::string& name = names_[i];
  file.source = std::make_unique<dos::TextFile>();
  dos::TextFile& source = *file.source;
  source.Assign(name, listing_);
  file.open_error = source.Reset();
  if (file.open_error != dos::kOk) return;
  const auto size = static_cast<std::size_t>(source.Opened().st_size);
  // A link may lead to a file that an earlier commit of this run replaces:
  // it is read when its turn has come, as the committer reads it.
  const bool link = source.MayBeThroughLink();
  const std::size_t need = Need(i);
  if (link || need == 0 || size > need) {
    source.Close();
    file.streamed = true;
    return;
  }
  file.lines = SpareText(size + size / 8);
  file.lines.reserve(size + size / 8);
  dos::TextFile lines;
  lines.AssignSink([&file](std::string_view b) { file.lines.append(b); },
                   "memory");
  const PassResult pass = TryPass(source, lines, settings_, key_index_);
  lines.Close();
  file.line_count = pass.line_count;
  if (pass.error != dos::kOk) {
    file.pass_error = pass.error;
    return;
  }
  dos::TextFile rest;
  file.rest = SpareText(0);
  rest.AssignSink([&file](std::string_view b) { file.rest.append(b); },
                  "memory");
  file.rest_error = source.CopyRestTo(rest);
  rest.Close();
  if (file.rest_error == dos::kOk) {
    if (keep_replaced_open_) file.kept_open = source.DuplicateDescriptor();
    file.close_error = source.Close();
  }
  // What it holds beyond its room (more indentation than text) is taken too.
  const std::size_t held = file.lines.size() + file.rest.size();
  if (held > need) {
    const std::lock_guard lock(mutex_);
    in_flight_ += held - held_[i];
    held_[i] = held;
  }
}
