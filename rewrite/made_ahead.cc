#include "rewrite/made_ahead.h"

#include <unistd.h>

#include <utility>

#include "dos/memory_text.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

namespace rewrite {

namespace steps = runtime::steps;
using runtime::kOk;
using runtime::Status;

TextMadeAhead& TextMadeAhead::operator=(TextMadeAhead&& other) noexcept {
  if (this == &other) return *this;
  if (open_descriptor >= 0) ::close(open_descriptor);
  source = std::move(other.source);
  open_error = other.open_error;
  read_error = other.read_error;
  close_error = other.close_error;
  text = other.text;
  lines = other.lines;
  rest = other.rest;
  line_count = other.line_count;
  made = std::move(other.made);
  without_attributes = other.without_attributes;
  open_descriptor = std::exchange(other.open_descriptor, -1);
  written_ahead = other.written_ahead;
  work = std::move(other.work);
  write_failure = std::move(other.write_failure);
  failed_at = other.failed_at;
  return *this;
}

TextMadeAhead::~TextMadeAhead() {
  if (open_descriptor >= 0) ::close(open_descriptor);
}

bool LoadSource(std::string_view name, std::span<char> room,
                const Loading& loading, TextMadeAhead& made) {
  made.source = std::make_unique<dos::TextFile>(*loading.disk);
  dos::TextFile& source = *made.source;
  source.Assign(name, loading.listing);
  made.open_error = source.Reset();
  // Descriptors its turn will have again.
  if (made.open_error == runtime::kTooManyOpenFiles) return false;
  if (made.open_error != kOk) return true;
  const auto size = static_cast<std::size_t>(source.Opened().st_size);
  if ((loading.rewrites && source.MayBeThroughLink()) || size >= room.size()) {
    source.Close();
    return false;
  }
  std::size_t length = 0;
  made.read_error = source.ReadRestInto(room.data(), room.size(), length);
  if (made.read_error != kOk) {
    source.Close();
    return true;
  }
  if (length == room.size()) {  // it grew since it was opened
    source.Close();
    return false;
  }
  made.text = {room.data(), length};
  if (loading.rewrites) made.without_attributes = !source.MayHaveAttributes();
  if (loading.keep_open) made.open_descriptor = source.DuplicateDescriptor();
  made.close_error = source.Close();
  return true;
}

bool MakeNewText(const TextTransform& transform, std::span<char> room,
                 TextMadeAhead& made) {
  dos::RoomSink out(room.data(), room.size());
  Transformed transformed;
  made.made = transform.Make(made.text, out, transformed);
  if (out.overflowed()) return false;
  made.lines = out.Written();
  made.rest = dos::RestAsCopied(made.text.substr(transformed.taken));
  made.line_count = transformed.line_count;
  return true;
}

namespace {

// Writes what it is given to a work file and holds it against a text as it
// comes.
class WrittenAndCompared final : public dos::ByteSink {
 public:
  WrittenAndCompared(dos::TextFile& work, std::string_view text)
      : work_(work), text_(text) {}

  int Write(std::string_view bytes) override {
    if (same_ && text_.substr(matched_, bytes.size()) == bytes) {
      matched_ += bytes.size();
    } else {
      same_ = false;
    }
    const int e = work_.Write(bytes);
    failed_ = failed_ || e != kOk;
    return e;
  }

  bool Differs() const { return !same_ || matched_ != text_.size(); }
  bool failed() const { return failed_; }

 private:
  dos::TextFile& work_;
  std::string_view text_;
  std::size_t matched_ = 0;
  bool same_ = true;
  bool failed_ = false;
};

}  // namespace

WrittenAhead WriteAhead(const TextTransform& transform, const Loading& loading,
                        TextMadeAhead& made, bool& changed) {
  const dos::TextFile& source = *made.source;
  auto work = std::make_unique<dos::TextFile>(*loading.disk);
  work->Assign(WorkFileOf(source.Name()), loading.listing);
  bool unsupported = false;
  const int created = work->CreateUnnamed(unsupported);
  if (unsupported) return WrittenAhead::kCannot;
  if (created == runtime::kTooManyOpenFiles) return WrittenAhead::kNoDescriptor;
  made.written_ahead = true;
  const auto failed = [&made](Status status, TextMadeAhead::Part part) {
    made.write_failure = std::move(status);
    made.failed_at = part;
  };
  if (created != kOk) {
    failed({created, steps::kOpen}, TextMadeAhead::Part::kCreation);
    return WrittenAhead::kWritten;
  }
  WrittenAndCompared out(*work, made.text);
  Transformed transformed;
  const Status lines = transform.Make(made.text, out, transformed);
  made.line_count = transformed.line_count;
  const std::string_view rest =
      dos::RestAsCopied(made.text.substr(transformed.taken));
  int rest_written = kOk;
  if (out.failed()) {
    failed(lines, TextMadeAhead::Part::kLines);
  } else if (!lines.ok()) {
    // The transform's own failure, reported before any write as for a text
    // made in memory.
    made.made = lines;
  } else if (rest_written = rest.empty() ? kOk : out.Write(rest);
             rest_written != kOk) {
    failed({rest_written, steps::kProcessFile}, TextMadeAhead::Part::kRest);
  } else {
    const dos::ReplacedFile replaced{source.Opened(), source.HostPath(),
                                     made.open_descriptor,
                                     made.without_attributes};
    if (const int e = work->Complete(replaced); e != kOk) {
      failed({e, steps::kClose}, TextMadeAhead::Part::kCompletion);
    }
  }
  changed = out.Differs();
  work->FreeBuffer();
  made.work = std::move(work);
  return WrittenAhead::kWritten;
}

Status FailureOf(const TextMadeAhead& made) {
  KAV_RETURN_IF_ERROR(Status(made.open_error, steps::kOpen));
  KAV_RETURN_IF_ERROR(Status(made.read_error, steps::kProcessFile));
  KAV_RETURN_IF_ERROR(Status(made.close_error, steps::kClose));
  return made.made;
}

}  // namespace rewrite
