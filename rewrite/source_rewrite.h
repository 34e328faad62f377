// The one way a source is rewritten in place: the new text goes to the work
// file TEMP.PAS beside the source, and only once both are closed does
// TEMP.PAS, with the source's owner, group, permission bits, extended
// attributes and ACL, take the source's place in one rename, so that the
// source's name holds the whole old or the whole new text at every moment.
//
// The new text comes one of two ways: streamed by a transform from the open
// source into TEMP.PAS, or made ahead of time in memory (the read-ahead of
// the runs, rewrite/made_ahead.h) and committed.  Both take the same steps in the same
// order: the source opened, shown, TEMP.PAS created, the lines written,
// their count shown, the rest behind them written, both files closed, the
// source checked and replaced.  Every failure comes back as a status naming
// its step; the source is then as it was, and the work file is removed when
// the program ends with the report.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/disk.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "engine/line_pass.h"
#include "rewrite/made_ahead.h"
#include "rewrite/text_transform.h"
#include "runtime/status.h"

namespace rewrite {

inline constexpr const char* kWorkFile = "TEMP.PAS";

// Whether a name of a directory is the work file, in whatever case its
// letters are.
bool IsWorkFileName(std::string_view name);

// The work file of a source: TEMP.PAS in the source's directory.
std::string WorkFileOf(std::string_view source_name);

// What the screen shows of a rewrite, where it shows anything.
struct Progress {
  std::function<void(std::string_view name)> opened;  // before TEMP.PAS
  std::function<void(long long lines)> counted;       // after the lines
};

// One source's rewrite, step by step.  The steps must come in this order:
// Open (or Adopt), CreateWorkFile, the new text into work_file(), Commit.
class SourceRewrite {
 public:
  // listing, which must outlive the rewrite: a listing of the source's
  // directory naming the lookups' candidates, or null.
  explicit SourceRewrite(dos::Disk& disk = dos::HostDisk(),
                         const dos::DirectoryListing* listing = nullptr);
  // A work file created and not put in place (a step failed) is removed.
  ~SourceRewrite();
  SourceRewrite(const SourceRewrite&) = delete;
  SourceRewrite& operator=(const SourceRewrite&) = delete;

  // Opens the source named by a DOS path to stream its pass (Open).
  runtime::Status Open(std::string_view name);
  // Takes a source a worker opened and read (made must keep it while this
  // lives), for its commit, and the work file it wrote ahead, if any.
  void Adopt(TextMadeAhead& made);
  // Gives the work file written ahead its name (see dos::TextFile::Link):
  // kFileExists where anything holds it (Open).
  runtime::Status NameWorkFile();
  // Creates the work file named by a DOS path (WorkFileOf the source, or
  // TEMP.PAS of the current directory), only ever anew: whatever holds its
  // name (a file this program did not make, a link, a directory) fails with
  // kFileExists and stays untouched (Open).
  runtime::Status CreateWorkFile(std::string_view work_file_name);

  dos::TextFile& source() { return *source_; }
  dos::TextFile& work_file() { return *work_file_; }

  // Copies what the pass did not read behind the new text (a source still
  // open), closes both files and puts TEMP.PAS in the source's place under
  // the name the directory holds for it (Processfile, Close, Erase,
  // Rename).
  runtime::Status Commit();

 private:
  dos::Disk& disk_;
  const dos::DirectoryListing* listing_;
  std::unique_ptr<dos::TextFile> owned_source_;
  dos::TextFile* source_ = nullptr;
  dos::TextFile work_;
  std::unique_ptr<dos::TextFile> written_;  // the work file written ahead
  dos::TextFile* work_file_ = &work_;       // or written_
  bool work_created_ = false;               // and not yet put in place
  bool without_attributes_ = false;
  int open_descriptor_ = -1;
};

// A source rewritten by transform streamed from it, through WorkFileOf it:
// the whole lifecycle.
runtime::Status RewriteStreaming(SourceRewrite& rewrite, std::string_view name,
                                 const TextTransform& transform,
                                 const Progress& progress);
// The same from the point where the source is open and TEMP.PAS created,
// by transform or by the line pass.
runtime::Status FinishStreaming(SourceRewrite& rewrite,
                                const TextTransform& transform,
                                const Progress& progress);
runtime::Status FinishStreaming(SourceRewrite& rewrite, engine::LinePass& pass,
                                const Progress& progress);
// A text made ahead, committed through WorkFileOf its source as
// RewriteStreaming would have rewritten it: each failure the worker met is
// reported where the streamed rewrite would have met it, and the screen shows
// the same.  The whole commit is one step for the signals that would end the
// program at once: they wait for its end.
runtime::Status CommitMadeAhead(SourceRewrite& rewrite, TextMadeAhead& made,
                                const Progress& progress);

}  // namespace rewrite
