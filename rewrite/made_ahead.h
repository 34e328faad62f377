// A source read ahead of its turn and its new text made in memory (by the
// read-ahead's workers): the source opened, read whole into a room and
// closed again, the failures met on the way recorded for the turn to report
// them where the streamed work would have met them.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "dos/disk.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "rewrite/text_transform.h"
#include "runtime/status.h"

namespace rewrite {

struct TextMadeAhead {
  TextMadeAhead() = default;
  TextMadeAhead(TextMadeAhead&& other) noexcept { *this = std::move(other); }
  TextMadeAhead& operator=(TextMadeAhead&& other) noexcept;
  ~TextMadeAhead();  // closes open_descriptor

  // Opened and closed again: its names, and what it was when it was opened,
  // which the check before the rename compares with.
  std::unique_ptr<dos::TextFile> source;
  int open_error = 0;
  int read_error = 0;
  int close_error = 0;     // closing the source failed
  std::string_view text;   // the source's bytes
  std::string_view lines;  // what the transform made of them
  std::string_view rest;   // what stands behind, as a copy keeps it
  long long line_count = 0;
  runtime::Status made;  // the transform's failure
  // Known to have had no extended attribute nor ACL (see dos::ReplacedFile).
  bool without_attributes = false;
  // A second descriptor of the source kept open past its rename (so that
  // its old blocks are freed where it is closed, off the commits' path), or
  // -1.  This record's to close; give it away with std::exchange.
  int open_descriptor = -1;

  // Where the new text was written ahead (WriteAhead), in place of lines and
  // rest: the work file beside the source, complete, open and without a
  // name yet; the failure met on the way, and at which part.
  enum class Part { kNone, kCreation, kLines, kRest, kCompletion };
  bool written_ahead = false;
  std::unique_ptr<dos::TextFile> work;
  runtime::Status write_failure;
  Part failed_at = Part::kNone;
};

// How a source is read ahead.
struct Loading {
  dos::Disk* disk = &dos::HostDisk();
  // A listing of the source's directory naming the lookup's candidates, or
  // null; it must outlive the source's record.
  const dos::DirectoryListing* listing = nullptr;
  // For a rewrite in place: a link is left for its turn, since it may lead
  // to a file that an earlier commit replaces, and the source's attributes
  // are looked at.
  bool rewrites = false;
  // A second descriptor is kept (TextMadeAhead::open_descriptor).
  bool keep_open = false;
  // The new text may be written ahead into a work file (WriteAhead), which
  // stays open until its turn.
  bool write_ahead = false;
  // The room a text is read into goes with the next file: nothing may stay
  // in it past the file's making (what is made stays in its work file).
  bool room_reused = false;
};

// Opens the source named, reads it whole into room (made.text) and closes
// it; a failure is recorded in made.  False where it is to be done at its
// turn instead: it does not fit the room, it is a link to be rewritten, or
// no descriptor was left for it.
bool LoadSource(std::string_view name, std::span<char> room,
                const Loading& loading, TextMadeAhead& made);

// Makes the new text of made.text by transform into room: made.lines, the
// rest behind and the line count, or the transform's failure.  False where
// the new text outgrows room.
bool MakeNewText(const TextTransform& transform, std::span<char> room,
                 TextMadeAhead& made);

// Makes the new text of made.text (read without a failure) by transform
// straight into a work file beside the source that has no name yet
// (dos::TextFile::CreateUnnamed), the rest behind it as a copy keeps it, as
// CommitMadeAhead writes TEMP.PAS, and completes it with the owner, mode,
// attributes and ACL of the source; what fails is recorded in made, to be
// reported where the commit of a text in memory would meet it.  changed:
// whether the new text differs from the text.  Nothing is written where
// the file system cannot make a file without a name, or no descriptor is
// left for one.
enum class WrittenAhead { kWritten, kCannot, kNoDescriptor };
WrittenAhead WriteAhead(const TextTransform& transform, const Loading& loading,
                        TextMadeAhead& made, bool& changed);

// The first failure of a source read ahead, in the order they came: its
// opening (at Open), its reading (Processfile), its closing (Close), the
// making of its new text.
runtime::Status FailureOf(const TextMadeAhead& made);

}  // namespace rewrite
