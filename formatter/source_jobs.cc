/*
 * Builds the job of a mode in layers that share one interface. The innermost makes a new text, a
 * comparison or a diff, and gets the transform of source i from SourceFormats. JobOf puts the
 * check for binary files around it, and ReadingAhead can add a layer that holds back the sources
 * to be done at their turn. The layers match a source to its transform by the index i alone, so
 * the vector of sources must keep its order and outlive them all.
 */
#include "formatter/source_jobs.h"

#include <string>
#include <string_view>

#include "formatter/binary_source.h"
#include "project/unified_diff.h"
#include "read_ahead/jobs.h"

namespace formatter {

namespace {

// The new text of each source and its diff, which the source's turn shows.
class DiffJob final : public read_ahead::Job {
 public:
  // The new text is made as for kStdout, with false for the flag that kInPlace sets, since a diff
  // puts nothing in place.
  DiffJob(const std::vector<Source>& sources, read_ahead::TransformOf formats)
      : sources_(sources), new_text_(std::move(formats), false) {}

  bool Rewrites() const override { return false; }
  // The diff is held apart from the room (Ahead::shown), whose size it does
  // not know ahead.
  bool KeepsTheRoom(const rewrite::Loading&) const override { return false; }
  // The room holds the new text from which the diff is made, so the inner job reckons its size.
  std::size_t RoomFor(std::size_t i, std::uint64_t size,
                      const rewrite::Loading& loading) const override {
    return new_text_.RoomFor(i, size, loading);
  }
  bool Make(std::size_t i, std::span<char> room,
            const rewrite::Loading& loading,
            read_ahead::Ahead& file) const override {
    if (!new_text_.Make(i, room, loading, file)) return false;
    rewrite::TextMadeAhead& made = file.made;
    // A transform that failed still counts as made: its status stays in file.made, and no diff is
    // built from it.
    if (!made.made.ok()) return true;
    // The new text comes in two parts, the lines and the rest behind them; they are joined here so
    // that the diff compares two whole texts.
    std::string new_text(made.lines);
    new_text += made.rest;
    file.shown =
        project::UnifiedDiff(sources_[i].diff_name, made.text, new_text);
    // Nothing of the room is needed any more.
    made.text = made.lines = made.rest = {};
    return true;
  }

 private:
  const std::vector<Source>& sources_;
  const read_ahead::NewTextJob new_text_;
};

// A binary file is told from the text as read, before the mode's job
// makes anything of it.
class PassingOverBinaryJob final : public read_ahead::Job {
 public:
  PassingOverBinaryJob(std::unique_ptr<read_ahead::Job> job,
                       const std::vector<Source>& sources, bool force)
      : job_(std::move(job)), sources_(sources), force_(force) {}

  bool Rewrites() const override { return job_->Rewrites(); }
  bool KeepsTheRoom(const rewrite::Loading& loading) const override {
    return job_->KeepsTheRoom(loading);
  }
  bool KeepsNothing() const override { return job_->KeepsNothing(); }
  std::size_t RoomFor(std::size_t i, std::uint64_t size,
                      const rewrite::Loading& loading) const override {
    return job_->RoomFor(i, size, loading);
  }
  bool Make(std::size_t i, std::span<char> room,
            const rewrite::Loading& loading,
            read_ahead::Ahead& file) const override {
    // The flags are asked first, so the text is not searched where the answer could not matter.
    // Returning true with passed_over set makes this a finished result, not a refusal.
    if (PassesOverBinary(sources_[i], force_) && LooksBinary(file.made.text)) {
      file.passed_over = true;
      return true;
    }
    return job_->Make(i, room, loading, file);
  }

 private:
  const std::unique_ptr<read_ahead::Job> job_;
  const std::vector<Source>& sources_;
  const bool force_;
};

// A source known to fail, and standard input, are done at their turn.
class ReadingAheadJob final : public read_ahead::Job {
 public:
  ReadingAheadJob(const read_ahead::Job& job,
                  const std::vector<Source>& sources)
      : job_(job), sources_(sources) {}

  bool Rewrites() const override { return job_.Rewrites(); }
  bool KeepsTheRoom(const rewrite::Loading& loading) const override {
    return job_.KeepsTheRoom(loading);
  }
  bool KeepsNothing() const override { return job_.KeepsNothing(); }
  std::size_t RoomFor(std::size_t i, std::uint64_t size,
                      const rewrite::Loading& loading) const override {
    const Source& source = sources_[i];
    // Zero room leaves the source for its turn. The inner job is not asked about it, which matters
    // because a source that failed early may have no transform in SourceFormats.
    const bool at_its_turn = !source.failure.ok() ||
                             !source.failure_line.empty() ||
                             source.standard_input;
    return at_its_turn ? 0 : job_.RoomFor(i, size, loading);
  }
  bool Make(std::size_t i, std::span<char> room,
            const rewrite::Loading& loading,
            read_ahead::Ahead& file) const override {
    return job_.Make(i, room, loading, file);
  }

 private:
  // Borrowed, where PassingOverBinaryJob owns the job it wraps.
  const read_ahead::Job& job_;
  const std::vector<Source>& sources_;
};

}  // namespace

SourceFormats::SourceFormats(const std::vector<Source>& sources,
                             bool count_lines) {
  formats_.reserve(sources.size());
  for (const Source& source : sources) {
    // A source without a keyword lookup gets a null entry, so that index i means the same source
    // in both vectors. A null for the lines lets every line change, while lines_only with an empty
    // list lets none. The format keeps pointers into the source, which must stay where it is.
    formats_.push_back(source.keys == nullptr
                           ? nullptr
                           : std::make_unique<const SourceFormat>(
                                 source.settings, *source.keys,
                                 source.lines_only ? &source.lines : nullptr,
                                 UmlautEncoding::kTheSources, count_lines));
  }
}

bool PassesOverBinary(const Source& source, bool force) {
  // With force, a named binary file is taken, but one that was not named is still passed over.
  return !source.standard_input && !(source.named && force);
}

namespace {

std::unique_ptr<read_ahead::Job> ModeJobOf(Mode mode,
                                           const std::vector<Source>& sources,
                                           const SourceFormats& formats) {
  // The lambda holds formats by reference and looks up a transform only when called, so null
  // entries do no harm until their index is asked for.
  read_ahead::TransformOf format =
      [&formats](std::size_t i) -> const rewrite::TextTransform& {
    return formats[i];
  };
  switch (mode) {
    case Mode::kCheck:
      return std::make_unique<read_ahead::CompareJob>(std::move(format));
    case Mode::kDiff:
      return std::make_unique<DiffJob>(sources, std::move(format));
    case Mode::kStdout:
    case Mode::kInPlace:
      break;
  }
  // Both remaining modes make the new text; the flag alone tells the job whether it is to be put
  // in place.
  return std::make_unique<read_ahead::NewTextJob>(std::move(format),
                                                  mode == Mode::kInPlace);
}

}  // namespace

std::unique_ptr<read_ahead::Job> JobOf(Mode mode,
                                       const std::vector<Source>& sources,
                                       const SourceFormats& formats,
                                       bool force) {
  // The binary check wraps the job of every mode, so no mode formats, compares or diffs a file
  // that is passed over.
  return std::make_unique<PassingOverBinaryJob>(
      ModeJobOf(mode, sources, formats), sources, force);
}

std::unique_ptr<read_ahead::Job> ReadingAhead(
    const read_ahead::Job& job, const std::vector<Source>& sources) {
  return std::make_unique<ReadingAheadJob>(job, sources);
}

}  // namespace formatter
