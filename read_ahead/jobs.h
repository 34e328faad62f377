// The jobs of the read-ahead that every run shares: the new text of each
// file, to be put in its place or shown, and whether the new text of each
// file differs from it.  Each takes the transform of each file, so that
// nothing here knows how a new text is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "read_ahead/read_ahead.h"
#include "rewrite/text_transform.h"

namespace read_ahead {

// The transform of file i; what it gives must outlive the job.
using TransformOf = std::function<const rewrite::TextTransform&(std::size_t)>;

// The room of a new text made of a text of size bytes: about as long as the
// old one, since compaction takes blanks out and the nesting puts some in.
// A quarter more and 256 bytes hold the new text of all but one of the
// 9,197 files of the Free Pascal sources; one that outgrows its room is
// made again at its turn.
std::size_t NewTextRoom(std::uint64_t size);

// The new text of each file (made.lines and made.rest), and whether it
// differs from the text; to be put in the file's place (rewrites) or shown.
class NewTextJob final : public Job {
 public:
  NewTextJob(TransformOf transform_of, bool rewrites)
      : transform_of_(std::move(transform_of)), rewrites_(rewrites) {}

  bool Rewrites() const override { return rewrites_; }
  std::size_t RoomFor(std::size_t i, std::uint64_t size) const override;
  bool Make(std::size_t i, std::span<char> room, Ahead& file) const override;

 private:
  const TransformOf transform_of_;
  const bool rewrites_;
};

// Whether the new text of each file differs from it, compared as it is
// made, which ends at the first difference; no new text is held.
class CompareJob final : public Job {
 public:
  explicit CompareJob(TransformOf transform_of)
      : transform_of_(std::move(transform_of)) {}

  bool Rewrites() const override { return false; }
  std::size_t RoomFor(std::size_t i, std::uint64_t size) const override;
  bool Make(std::size_t i, std::span<char> room, Ahead& file) const override;

 private:
  const TransformOf transform_of_;
};

// Whether the whole text made of text, lines and behind them rest, differs
// from it.
bool Differs(std::string_view text, std::string_view lines,
             std::string_view rest);

}  // namespace read_ahead
