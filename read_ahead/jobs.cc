#include "read_ahead/jobs.h"

#include <string_view>

#include "dos/memory_text.h"
#include "runtime/errors.h"

namespace read_ahead {

namespace {

// Takes the bytes written against a text as they come, and refuses more
// (kDiskWrite) once they differ from it, which ends the transform.
class Comparison final : public dos::ByteSink {
 public:
  explicit Comparison(std::string_view text) : text_(text) {}

  int Write(std::string_view bytes) override {
    if (!differs_ && text_.substr(matched_, bytes.size()) == bytes) {
      matched_ += bytes.size();
      return runtime::kOk;
    }
    differs_ = true;
    return runtime::kDiskWrite;
  }

  bool differs() const { return differs_; }
  std::size_t matched() const { return matched_; }

 private:
  std::string_view text_;
  std::size_t matched_ = 0;
  bool differs_ = false;
};

}  // namespace

std::size_t NewTextRoom(std::uint64_t size) {
  return static_cast<std::size_t>(size + size / 4 + 256);
}

bool Differs(std::string_view text, std::string_view lines,
             std::string_view rest) {
  return text.size() != lines.size() + rest.size() ||
         text.substr(0, lines.size()) != lines ||
         text.substr(lines.size()) != rest;
}

std::size_t NewTextJob::RoomFor(std::size_t, std::uint64_t size,
                                const rewrite::Loading& loading) const {
  const std::size_t text = static_cast<std::size_t>(size) + 1;
  return WritesAhead(loading) ? text : text + NewTextRoom(size);
}

bool NewTextJob::Make(std::size_t i, std::span<char> room,
                      const rewrite::Loading& loading, Ahead& file) const {
  rewrite::TextMadeAhead& made = file.made;
  if (WritesAhead(loading)) {
    switch (
        rewrite::WriteAhead(transform_of_(i), loading, made, file.changed)) {
      case rewrite::WrittenAhead::kWritten:
        return true;
      case rewrite::WrittenAhead::kCannot:
        cannot_write_ahead_ = true;
        break;
      case rewrite::WrittenAhead::kNoDescriptor:
        break;
    }
    // A room of the worker's own holds no text past this file.
    if (loading.room_reused) return false;
  }
  if (!rewrite::MakeNewText(transform_of_(i), room, made)) return false;
  file.changed = Differs(made.text, made.lines, made.rest);
  return true;
}

std::size_t CompareJob::RoomFor(std::size_t, std::uint64_t size,
                                const rewrite::Loading&) const {
  return static_cast<std::size_t>(size) + 1;
}

bool CompareJob::Make(std::size_t i, std::span<char>, const rewrite::Loading&,
                      Ahead& file) const {
  rewrite::TextMadeAhead& made = file.made;
  const std::string_view text = made.text;
  // Only the answer stays: the room goes with the worker's next file.
  made.text = {};
  Comparison comparison(text);
  rewrite::Transformed transformed;
  const runtime::Status status =
      transform_of_(i).Make(text, comparison, transformed);
  if (comparison.differs()) {
    file.changed = true;
    return true;
  }
  made.made = status;
  // The new text so far is the text so far; what is behind the part the
  // transform took is kept as a copy keeps it.
  file.changed = dos::RestAsCopied(text.substr(transformed.taken)) !=
                 text.substr(comparison.matched());
  return true;
}

}  // namespace read_ahead
