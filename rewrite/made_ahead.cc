#include "rewrite/made_ahead.h"

#include <unistd.h>

#include <utility>

#include "dos/memory_text.h"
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

Status FailureOf(const TextMadeAhead& made) {
  KAV_RETURN_IF_ERROR(Status(made.open_error, steps::kOpen));
  KAV_RETURN_IF_ERROR(Status(made.read_error, steps::kProcessFile));
  KAV_RETURN_IF_ERROR(Status(made.close_error, steps::kClose));
  return made.made;
}

}  // namespace rewrite
