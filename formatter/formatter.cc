#include "formatter/formatter.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dos/dir_lock.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "formatter/binary_source.h"
#include "formatter/run_summary.h"
#include "formatter/source_jobs.h"
#include "formatter/source_text.h"
#include "formatter/sources.h"
#include "project/diff_colour.h"
#include "read_ahead/deferred_close.h"
#include "read_ahead/read_ahead.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/source_rewrite.h"
#include "runtime/cores.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/steps.h"

namespace formatter {

namespace {

using runtime::Status;
namespace steps = runtime::steps;

// What the files in flight hold at once while they wait for their turn:
// their texts and what is made of them.  A source whose share would be
// more than half of it is done by the run's own thread at its turn,
// streamed where the mode allows.
constexpr std::size_t kTextsInFlight = std::size_t{64} << 20;

// The classic rules stream a source; the structured style reads it whole.
bool Streams(const Source& source) {
  return source.settings.style == settings::Style::kClassic;
}

runtime::AdviceTable AdviceIn(Mode mode) {
  return mode == Mode::kInPlace ? rewrite::RewriteAdvice()
                                : rewrite::ReadOnlyAdvice();
}

class Run {
 public:
  explicit Run(const Options& options)
      : options_(options),
        advice_(AdviceIn(options.mode)),
        keywords_(options.dictionary_capacity),
        colour_(project::UsesColour(options.colour, isatty(STDOUT_FILENO) != 0,
                                    std::getenv("NO_COLOR"),
                                    std::getenv("TERM"))) {}

  RunEnd Go();

 private:
  void Each(read_ahead::ReadAhead& ahead);
  Status ReadWhole(const Source& source, rewrite::TextMadeAhead& made,
                   std::string& text) const;
  Status Finish(std::size_t i, read_ahead::Ahead& file);
  Status FinishLater(std::size_t i);
  Status Hold(std::size_t i, read_ahead::Ahead& file, std::string& text,
              std::string& room, bool& too_large) const;
  Status Show(const Source& source, const read_ahead::Ahead& file);
  Status Commit(std::size_t i, read_ahead::Ahead& file);
  Status RewriteStreamed(std::size_t i);
  Status StreamStandardInput(const Source& source);
  Status StreamToStandardOutput(const Source& source);
  Status LockDirectoryOf(const Source& source);
  bool PassesOver(const Source& source) const;
  bool TakesNamedBinary() const;
  void PassOver(const Source& source);
  void Verbose(const std::string& line) const;
  Status About(const Source& source, Status status) const;
  void Report(const Source& source, const Status& status);
  void ReportLine(const std::string& line, int status);
  void BetweenSources();
  void Flush();
  Status Write(std::string_view text, std::string_view more = {});

  const Options& options_;
  const runtime::AdviceTable advice_;
  settings::KeywordFiles keywords_;
  const bool colour_;  // the diff coloured
  std::vector<Source> sources_;
  RunSummary summary_;                // -v's
  std::vector<std::string> names_;    // of the sources, for the read-ahead
  std::vector<std::uint64_t> sizes_;  // of the sources
  std::unique_ptr<SourceFormats> formats_;
  std::unique_ptr<read_ahead::Job> job_;
  read_ahead::ReadAhead* ahead_ = nullptr;  // while the sources are done
  int status_ = 0;
  bool changes_ = false;
  // Memory ran out at a source's turn: the run ends with this failure.
  Status ran_out_;
  // Standard output failed: the rest of the output would be lost too, and
  // the run ends there.
  bool output_lost_ = false;
  std::set<std::string> reported_;      // lines said once only
  std::set<std::string> written_dirs_;  // --in-place: flushed at the end
  // --in-place: the lock of the directory of the files put in place last,
  // held while the next ones are put in place in the same directory.
  dos::DirectoryLocks lock_;
  std::string locked_dir_;  // its DOS path; empty: none held
  bool locked_ = false;
};

// Standard output closed at the start stands on /dev/null: what the run
// writes there would be lost without a word.  text, then more.
Status Run::Write(std::string_view text, std::string_view more) {
  const auto written = [](std::string_view bytes) {
    return bytes.empty() ||
           std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  };
  if (runtime::ClosedAtStart(STDOUT_FILENO) || !written(text) ||
      !written(more) || std::fflush(stdout) != 0) {
    output_lost_ = true;
    return {runtime::kDiskWrite, steps::kTranslateLine};
  }
  return {};
}

void Run::ReportLine(const std::string& line, int status) {
  // A keyword file that fails fails every file it serves: said once.
  if (reported_.insert(line).second) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  if (status_ == 0) status_ = status;
}

// Whether a source streamed at its turn, which no job read, is passed over
// as binary: its start read first.
bool Run::PassesOver(const Source& source) const {
  return PassesOverBinary(source, TakesNamedBinary()) &&
         FileLooksBinary(source.host);
}

// --stdout takes a file named as text, as it takes standard input: its
// output stands for the file (kavendor --stdout a.pas > b.pas), and
// nothing in its place would lose the file.
bool Run::TakesNamedBinary() const {
  return options_.force || options_.mode == Mode::kStdout;
}

void Run::PassOver(const Source& source) {
  summary_.Count(RunSummary::Kind::kPassedOver);
  if (options_.verbosity == Verbosity::kQuiet) return;
  std::fprintf(stderr,
               "kavendor: %s: passed over, it holds a NUL byte (a binary "
               "file); --force takes it%s\n",
               source.shown.c_str(),
               TakesNamedBinary() ? " when it is named" : "");
  std::fflush(stderr);
}

// -v's lines go to standard error, so that standard output holds only what
// the mode asks for.
void Run::Verbose(const std::string& line) const {
  if (options_.verbosity != Verbosity::kVerbose) return;
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

Status Run::About(const Source& source, Status status) const {
  const std::string work =
      options_.mode == Mode::kInPlace ? rewrite::WorkFileOf(source.name) : "";
  return std::move(status).About(source.shown, advice_, work);
}

void Run::Report(const Source& source, const Status& status) {
  ReportLine(runtime::ReportOf(About(source, status)), status.code());
}

// The source read whole, as it was when opened; its record closed again.
Status Run::ReadWhole(const Source& source, rewrite::TextMadeAhead& made,
                      std::string& text) const {
  made.source = std::make_unique<dos::TextFile>();
  dos::TextFile& file = *made.source;
  if (source.standard_input) {
    file.AssignDescriptor(STDIN_FILENO, false, source.shown);
  } else {
    file.Assign(source.name);
    made.open_error = file.Reset();
    KAV_RETURN_IF_ERROR(Status(made.open_error, steps::kOpen));
  }
  KAV_RETURN_IF_ERROR(Status(file.ReadRest(text), steps::kProcessFile));
  made.without_attributes = !file.MayHaveAttributes();
  return {file.Close(), steps::kClose};
}

// A source made on the run's own thread, as a worker makes it: read whole
// into text, and what the mode's job makes of it into room, as large as it
// takes.  too_large: a text larger than the structured style reads, of
// which nothing is made.
Status Run::Hold(std::size_t i, read_ahead::Ahead& file, std::string& text,
                 std::string& room, bool& too_large) const {
  KAV_RETURN_IF_ERROR(ReadWhole(sources_[i], file.made, text));
  // A binary file is passed over (by the job) whatever its size.
  too_large =
      !Streams(sources_[i]) && text.size() > kLargestStructured &&
      !(PassesOverBinary(sources_[i], TakesNamedBinary()) && LooksBinary(text));
  if (too_large) return {};
  file.made.text = text;
  // In memory: no work file is written ahead here.
  const rewrite::Loading in_memory;
  for (std::size_t size = job_->RoomFor(i, text.size(), in_memory);;
       size *= 2) {
    room.resize(size);
    if (job_->Make(i, room, in_memory, file)) return {};
  }
}

Status Run::StreamStandardInput(const Source& source) {
  dos::TextFile in;
  in.AssignDescriptor(STDIN_FILENO, false, source.shown);
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    output_lost_ = true;
    return {runtime::kDiskWrite, steps::kTranslateLine};
  }
  dos::TextFile out;
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
  Status formatted = FormatText(in, out, source.settings, *source.keys);
  if (formatted.step() == steps::kTranslateLine) output_lost_ = true;
  return formatted;
}

Status Run::StreamToStandardOutput(const Source& source) {
  dos::TextFile in;
  in.Assign(source.name);
  KAV_RETURN_IF_ERROR(Status(in.Reset(), steps::kOpen));
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    output_lost_ = true;
    return {runtime::kDiskWrite, steps::kTranslateLine};
  }
  dos::TextFile out;
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
  Status formatted = FormatText(in, out, source.settings, *source.keys);
  if (formatted.step() == steps::kTranslateLine) output_lost_ = true;
  return formatted;
}

// The lock of the directory of the source about to be put in place: kept
// from the file put in place before it where that lies in the same
// directory, so that the files of a directory are put in place under one.
Status Run::LockDirectoryOf(const Source& source) {
  const std::string_view dir = dos::path::DirectoryPart(source.name);
  if (locked_ && dir == locked_dir_) return {};
  lock_.ReleaseAll();
  locked_ = false;
  KAV_RETURN_IF_ERROR(lock_.AddDirectoryOf(source.name));
  locked_dir_ = std::string(dir);
  locked_ = true;
  return {};
}

Status Run::RewriteStreamed(std::size_t i) {
  const Source& source = sources_[i];
  KAV_RETURN_IF_ERROR(LockDirectoryOf(source));
  rewrite::SourceRewrite rewrite(dos::HostDisk(), ahead_->ListingOf(i));
  const SourceFormat format(source.settings, *source.keys);
  long long lines = 0;
  KAV_RETURN_IF_ERROR(rewrite::RewriteStreaming(
      rewrite, source.name, format,
      {.opened = nullptr, .counted = [&lines](long long n) { lines = n; }}));
  written_dirs_.insert(dos::DirectoryOf(rewrite.source().HostPath()));
  summary_.Count(RunSummary::Kind::kFormatted);
  Verbose(FormattedLine(source.shown, lines));
  return {};
}

// A source that the read-ahead left for its turn, on the run's own thread:
// streamed where the mode and the style allow it, else made here.
Status Run::FinishLater(std::size_t i) {
  const Source& source = sources_[i];
  const bool whole_lines = !source.lines_only && Streams(source);
  // Umlauts take the encoding of the whole text, which a pipe cannot be read
  // for ahead of the pass.
  if (source.standard_input && options_.mode == Mode::kStdout && whole_lines &&
      !source.settings.convert_umlauts) {
    return StreamStandardInput(source);
  }
  if (!source.standard_input && whole_lines) {
    if (PassesOver(source)) {
      PassOver(source);
      return {};
    }
    switch (options_.mode) {
      case Mode::kInPlace:
        return RewriteStreamed(i);
      case Mode::kStdout:
        return StreamToStandardOutput(source);
      case Mode::kCheck: {
        read_ahead::Ahead file;
        KAV_RETURN_IF_ERROR(WouldChange(source.name, source.settings,
                                        *source.keys, file.changed));
        return Show(source, file);
      }
      case Mode::kDiff:
        break;
    }
  }
  read_ahead::Ahead file;
  std::string text;
  std::string room;
  bool too_large = false;
  KAV_RETURN_IF_ERROR(Hold(i, file, text, room, too_large));
  if (too_large) {
    ReportLine("kavendor: " + TooLargeForStructured(source.shown) + "\n",
               runtime::kNotEnoughMemory);
    summary_.Count(RunSummary::Kind::kFailed);
    return {};
  }
  return Finish(i, file);
}

Status Run::Show(const Source& source, const read_ahead::Ahead& file) {
  if (file.changed) changes_ = true;
  summary_.Count(file.changed ? RunSummary::Kind::kFormatted
                              : RunSummary::Kind::kUnchanged);
  switch (options_.mode) {
    case Mode::kStdout:
      return Write(file.made.lines, file.made.rest);
    case Mode::kDiff:
      return Write(colour_ ? project::ColouredDiff(file.shown) : file.shown);
    case Mode::kCheck:
      if (!file.changed || options_.verbosity == Verbosity::kQuiet) {
        return {};
      }
      // The names, not the files, failed to reach standard output.
      return Write(source.shown + "\n").About("standard output", {});
    case Mode::kInPlace:
      break;
  }
  return {};
}

// The new text put in the source's place through TEMP.PAS beside it, under
// the lock of its directory; an unchanged text is left as it is.
Status Run::Commit(std::size_t i, read_ahead::Ahead& file) {
  if (!file.changed) {
    summary_.Count(RunSummary::Kind::kUnchanged);
    return {};
  }
  const Source& source = sources_[i];
  KAV_RETURN_IF_ERROR(LockDirectoryOf(source));
  rewrite::SourceRewrite rewrite(dos::HostDisk(), ahead_->ListingOf(i));
  KAV_RETURN_IF_ERROR(rewrite::CommitMadeAhead(rewrite, file.made, {}));
  written_dirs_.insert(dos::DirectoryOf(file.made.source->HostPath()));
  summary_.Count(RunSummary::Kind::kFormatted);
  Verbose(FormattedLine(source.shown, file.made.line_count));
  return {};
}

Status Run::Finish(std::size_t i, read_ahead::Ahead& file) {
  if (file.left) return FinishLater(i);
  KAV_RETURN_IF_ERROR(rewrite::FailureOf(file.made));
  if (file.passed_over) {
    PassOver(sources_[i]);
    return {};
  }
  if (options_.mode == Mode::kInPlace) return Commit(i, file);
  return Show(sources_[i], file);
}

// The files put in place reach the disk before the program ends, as after
// a run of the menu.
void Run::Flush() {
  lock_.ReleaseAll();
  locked_ = false;
  for (const std::string& dir : written_dirs_) {
    const Status flushed = Status(dos::FlushFileSystem(dir), steps::kClose)
                               .About("", rewrite::FlushAdvice());
    if (!flushed.ok()) ReportLine(runtime::ReportOf(flushed), flushed.code());
  }
  written_dirs_.clear();
}

// A break (Ctrl-C, a signal that asks for the end) ends an in-place run
// between two files, what was put in place flushed first.
void Run::BetweenSources() {
  const int requested = runtime::signals::PendingBreak();
  if (requested == 0) return;
  Flush();
  runtime::Exit(status_ != 0 ? status_ : requested);
}

void Run::Each(read_ahead::ReadAhead& ahead) {
  ahead_ = &ahead;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const Source& source = sources_[i];
    // Memory running out here, where Take may do the source's work itself,
    // ends the run with the report about the source.
    const Status ran_out = runtime::CatchOutOfMemory([&] {
      read_ahead::Ahead file = ahead.Take(i);
      bool failed = true;
      if (!source.failure_line.empty()) {
        ReportLine("kavendor: " + source.failure_line + "\n",
                   source.failure_code);
      } else if (!source.failure.ok()) {
        Report(source, source.failure);
      } else {
        const Status done = Finish(i, file);
        failed = !done.ok();
        if (failed) Report(source, done);
      }
      if (failed) summary_.Count(RunSummary::Kind::kFailed);
      ahead.Release(i, std::move(file));
      return Status();
    });
    if (!ran_out.ok()) {
      ran_out_ = About(source, ran_out);
      break;
    }
    if (output_lost_) break;
    if (options_.mode == Mode::kInPlace) BetweenSources();
  }
  ahead.Stop();
  ahead_ = nullptr;
}

RunEnd Run::Go() {
  runtime::UseOneLineReports("kavendor");
  SetupFailure setup;
  CollectSources(options_, keywords_, sources_, setup);
  if (setup.status != 0) {
    std::fputs(setup.report.c_str(), stderr);
    return {setup.status, {}};
  }
  // Ctrl-C and the like end a rewrite between files, never inside one.
  if (options_.mode == Mode::kInPlace) runtime::signals::Install();
  // The lookups of the run ask for the current directory, which it does
  // not change, once.
  const dos::WorkingDirectoryFixed here;
  for (const Source& source : sources_) {
    names_.push_back(source.name);
    sizes_.push_back(source.size);
  }
  formats_ = std::make_unique<SourceFormats>(
      sources_, options_.mode == Mode::kInPlace &&
                    options_.verbosity == Verbosity::kVerbose);
  job_ = JobOf(options_.mode, sources_, *formats_, TakesNamedBinary());
  const std::unique_ptr<read_ahead::Job> reading =
      ReadingAhead(*job_, sources_);
  const bool in_place = options_.mode == Mode::kInPlace;
  // Only --in-place has this thread commit; in the other modes it waits for
  // the workers and writes what they made (on two cores one more worker
  // halves the run).
  const unsigned workers = in_place ? read_ahead::DefaultWorkers()
                                    : read_ahead::WorkersOfAWaitingRun();
  read_ahead::ReadAhead ahead(
      names_, sizes_, *reading,
      {sources_.size() > 1 ? workers : 0, kTextsInFlight,
       in_place && read_ahead::FreesBlocksSlowly("."), &dos::HostDisk()});
  Each(ahead);
  if (!ran_out_.ok()) return {status_, std::move(ran_out_)};
  Flush();
  if (options_.mode != Mode::kStdout) {
    Verbose(summary_.Text(options_.mode != Mode::kInPlace));
  }
  if (status_ != 0) return {status_, {}};
  const bool found_changes = changes_ && options_.mode != Mode::kInPlace &&
                             options_.mode != Mode::kStdout;
  return {found_changes ? 1 : 0, {}};
}

}  // namespace

RunEnd RunFormatter(const Options& options) { return Run(options).Go(); }

}  // namespace formatter
