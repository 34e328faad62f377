// The jobs of the read-ahead that every run shares: the new text of each
// file, to be put in its place or shown, and whether the new text of each
// file differs from it.  Each takes the transform of each file, so that
// nothing here knows how a new text is made.
#pragma once

#include <atomic>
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
  bool KeepsTheRoom(const rewrite::Loading& loading) const override {
    return !WritesAhead(loading);
  }
  std::size_t RoomFor(std::size_t i, std::uint64_t size,
                      const rewrite::Loading& loading) const override;
  // To be rewritten, where loading lets it, the new text is written ahead
  // into the file's work file (rewrite::WriteAhead) and the room holds only
  // the text.
  bool Make(std::size_t i, std::span<char> room,
            const rewrite::Loading& loading, Ahead& file) const override;

 private:
  bool WritesAhead(const rewrite::Loading& loading) const {
    return rewrites_ && loading.write_ahead && !cannot_write_ahead_;
  }

  const TransformOf transform_of_;
  const bool rewrites_;
  // Found out on the first file: the file system makes no file without a
  // name, and the texts stay in memory.
  mutable std::atomic<bool> cannot_write_ahead_{false};
};

// Whether the new text of each file differs from it, compared as it is
// made, which ends at the first difference; no new text is held.
class CompareJob final : public Job {
 public:
  explicit CompareJob(TransformOf transform_of)
      : transform_of_(std::move(transform_of)) {}

  bool Rewrites() const override { return false; }
  bool KeepsTheRoom(const rewrite::Loading&) const override { return false; }
  bool KeepsNothing() const override { return true; }
  std::size_t RoomFor(std::size_t i, std::uint64_t size,
                      const rewrite::Loading& loading) const override;
  bool Make(std::size_t i, std::span<char> room,
            const rewrite::Loading& loading, Ahead& file) const override;

 private:
  const TransformOf transform_of_;
};

// Whether the whole text made of text, lines and behind them rest, differs
// from it.
bool Differs(std::string_view text, std::string_view lines,
             std::string_view rest);

}  // namespace read_ahead
