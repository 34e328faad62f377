#include "formatter/formatter.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "engine/line_pass.h"
#include "formatter/ordered_pool.h"
#include "formatter/source_text.h"
#include "formatter/sources.h"
#include "project/unified_diff.h"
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

// The texts all workers together hold at once, waiting for their turn; a
// source larger than a quarter of it is done by the run's own thread at its
// turn, streamed where the mode allows.
constexpr std::size_t kTextsInFlight = std::size_t{64} << 20;
constexpr std::size_t kHoldLimit = kTextsInFlight / 4;

// What a source's work left for the run's own thread.
struct Outcome {
  Status status;
  bool changed = false;
  std::string output;  // --stdout: the new text; --diff: the diff
  // --in-place: the source, read and closed again, and its new text.
  rewrite::TextMadeAhead made;
  std::unique_ptr<std::string> new_text;
  bool later = false;  // left to the run's own thread, at its turn
  std::string refusal;  // the line that refuses it, without the program's name
};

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
        keywords_(options.dictionary_capacity) {}

  RunEnd Go();

 private:
  Outcome Work(const Source& source) const;
  bool ComparesStreaming(const Source& source) const;
  bool ForItsTurn(const Source& source) const;
  std::size_t HeldBytes(const Source& source) const;
  Outcome Hold(const Source& source) const;
  Status ReadWhole(const Source& source, rewrite::TextMadeAhead& made,
                   std::string& text) const;
  Status Finish(const Source& source, Outcome& outcome);
  Status FinishLater(const Source& source);
  Status Show(const Source& source, const Outcome& outcome);
  Status Commit(const Source& source, Outcome& outcome);
  Status RewriteStreamed(const Source& source);
  Status StreamStandardInput(const Source& source);
  Status About(const Source& source, Status status) const;
  void Report(const Source& source, const Status& status);
  void ReportLine(const std::string& line, int status);
  void BetweenSources();
  void Flush();
  Status Write(std::string_view text);

  const Options& options_;
  const runtime::AdviceTable advice_;
  settings::KeywordFiles keywords_;
  std::vector<Source> sources_;
  int status_ = 0;
  bool changes_ = false;
  // Standard output failed: the rest of the output would be lost too, and
  // the run ends there.
  bool output_lost_ = false;
  std::set<std::string> reported_;      // lines said once only
  std::set<std::string> written_dirs_;  // --in-place: flushed at the end
};

// Standard output closed at the start stands on /dev/null: what the run
// writes there would be lost without a word.
Status Run::Write(std::string_view text) {
  if (runtime::ClosedAtStart(STDOUT_FILENO) ||
      std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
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

Status Run::About(const Source& source, Status status) const {
  const std::string work = options_.mode == Mode::kInPlace
                               ? rewrite::WorkFileOf(source.name)
                               : "";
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

// A source's new text held in memory, and what the mode makes of it.
Outcome Run::Hold(const Source& source) const {
  Outcome outcome;
  if (ComparesStreaming(source)) {
    outcome.status = WouldChange(source.name, source.settings, *source.keys,
                                 outcome.changed);
    return outcome;
  }
  std::string old_text;
  outcome.status = ReadWhole(source, outcome.made, old_text);
  if (!outcome.status.ok()) return outcome;
  if (!Streams(source) && old_text.size() > kLargestStructured) {
    outcome.refusal = TooLargeForStructured(source.shown);
    return outcome;
  }
  outcome.new_text = std::make_unique<std::string>();
  std::string& new_text = *outcome.new_text;
  if (source.lines_only && source.lines.empty()) {
    new_text = old_text;  // no line of it may change
  } else {
    outcome.status =
        FormatBytes(old_text, source.settings, *source.keys, source.lines,
                    new_text,
                    options_.mode == Mode::kInPlace ? &outcome.made.line_count
                                                    : nullptr);
    if (!outcome.status.ok()) return outcome;
  }
  outcome.changed = new_text != old_text;
  switch (options_.mode) {
    case Mode::kInPlace:
      outcome.made.lines = new_text;
      return outcome;
    case Mode::kStdout:
      outcome.output = std::move(new_text);
      break;
    case Mode::kDiff:
      outcome.output =
          project::UnifiedDiff(source.diff_name, old_text, new_text);
      break;
    case Mode::kCheck:
      break;
  }
  // Only what the mode shows is held until its turn.
  outcome.new_text.reset();
  return outcome;
}

// Whether --check compares the new text with the file as both come, holding
// neither.
bool Run::ComparesStreaming(const Source& source) const {
  return options_.mode == Mode::kCheck && !source.lines_only &&
         !source.standard_input && Streams(source);
}

// Whether a worker does the source, or leaves it for its turn: a failure
// found before, standard input, and a text too large to hold.
bool Run::ForItsTurn(const Source& source) const {
  return !source.failure.ok() || !source.failure_line.empty() ||
         source.standard_input ||
         (source.size > kHoldLimit && !ComparesStreaming(source));
}

// What a worker's outcome holds until its turn: the new text (about as long
// as the old) or the output made of it, and a file's buffer; --check only
// whether it changed.
std::size_t Run::HeldBytes(const Source& source) const {
  if (ForItsTurn(source) || options_.mode == Mode::kCheck) return 0;
  return 2 * source.size + (16 << 10);
}

// On a worker: a comparison, or a text that fits in memory; the rest is left
// for its turn.
Outcome Run::Work(const Source& source) const {
  Outcome later;
  later.later = true;
  if (ForItsTurn(source)) return later;
  try {
    return Hold(source);
  } catch (const std::bad_alloc&) {
    // The run's own thread needs less memory for it, streaming.
    return later;
  }
}

Status Run::StreamStandardInput(const Source& source) {
  dos::TextFile in;
  dos::TextFile out;
  in.AssignDescriptor(STDIN_FILENO, false, source.shown);
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    output_lost_ = true;
    return {runtime::kDiskWrite, steps::kTranslateLine};
  }
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
  const Status formatted = FormatText(in, out, source.settings, *source.keys);
  if (formatted.step() == steps::kTranslateLine) output_lost_ = true;
  return formatted;
}

Status Run::RewriteStreamed(const Source& source) {
  dos::DirectoryLocks lock;
  KAV_RETURN_IF_ERROR(lock.AddDirectoryOf(source.name));
  rewrite::SourceRewrite rewrite;
  LinePass pass(source.settings, *source.keys);
  KAV_RETURN_IF_ERROR(
      rewrite::RewriteStreaming(rewrite, source.name, pass, {}));
  written_dirs_.insert(dos::DirectoryOf(rewrite.source().HostPath()));
  if (options_.verbosity == Verbosity::kVerbose) {
    std::printf("Bearbeite : %s%6lld Zeilen\n", source.name.c_str(),
                pass.line_count());
    std::fflush(stdout);
  }
  return {};
}

// A source that its turn finds still to be done, on the run's own thread:
// streamed where the mode allows it, else held in memory.
Status Run::FinishLater(const Source& source) {
  const bool whole_lines = !source.lines_only && Streams(source);
  // Umlauts take the encoding of the whole text, which a pipe cannot be read
  // for ahead of the pass.
  if (source.standard_input && options_.mode == Mode::kStdout && whole_lines &&
      !source.settings.convert_umlauts) {
    return StreamStandardInput(source);
  }
  if (!source.standard_input && whole_lines) {
    if (options_.mode == Mode::kInPlace) return RewriteStreamed(source);
    if (options_.mode == Mode::kStdout) {
      dos::TextFile in;
      in.Assign(source.name);
      KAV_RETURN_IF_ERROR(Status(in.Reset(), steps::kOpen));
      dos::TextFile out;
      if (runtime::ClosedAtStart(STDOUT_FILENO)) {
        output_lost_ = true;
        return {runtime::kDiskWrite, steps::kTranslateLine};
      }
      out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
      const Status formatted =
          FormatText(in, out, source.settings, *source.keys);
      if (formatted.step() == steps::kTranslateLine) output_lost_ = true;
      return formatted;
    }
  }
  Outcome outcome = Hold(source);
  return Finish(source, outcome);
}

Status Run::Show(const Source& source, const Outcome& outcome) {
  if (outcome.changed) changes_ = true;
  switch (options_.mode) {
    case Mode::kStdout:
    case Mode::kDiff:
      return Write(outcome.output);
    case Mode::kCheck:
      if (!outcome.changed || options_.verbosity == Verbosity::kQuiet) {
        return {};
      }
      // The names, not the files, failed to reach standard output.
      return Write(source.shown + "\n")
          .About("standard output", {});
    case Mode::kInPlace:
      break;
  }
  return {};
}

// The new text put in the source's place through TEMP.PAS beside it, under
// the lock of its directory; an unchanged text is left as it is.
Status Run::Commit(const Source& source, Outcome& outcome) {
  if (!outcome.changed) return {};
  dos::DirectoryLocks lock;
  KAV_RETURN_IF_ERROR(lock.AddDirectoryOf(source.name));
  rewrite::SourceRewrite rewrite;
  KAV_RETURN_IF_ERROR(rewrite::CommitMadeAhead(rewrite, outcome.made, {}));
  written_dirs_.insert(dos::DirectoryOf(outcome.made.source->HostPath()));
  if (options_.verbosity == Verbosity::kVerbose) {
    std::printf("Bearbeite : %s%6lld Zeilen\n", source.name.c_str(),
                outcome.made.line_count);
    std::fflush(stdout);
  }
  return {};
}

Status Run::Finish(const Source& source, Outcome& outcome) {
  if (outcome.later) return FinishLater(source);
  KAV_RETURN_IF_ERROR(outcome.status);
  if (!outcome.refusal.empty()) {
    ReportLine("kavendor: " + outcome.refusal + "\n", runtime::kNotEnoughMemory);
    return {};
  }
  if (options_.mode == Mode::kInPlace) return Commit(source, outcome);
  return Show(source, outcome);
}

// The files put in place reach the disk before the program ends, as after
// a run of the menu.
void Run::Flush() {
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
  const unsigned cores = runtime::UsableCores();
  const unsigned workers = sources_.size() > 1 && cores > 1 ? cores : 0;
  OrderedPool<Outcome> pool(
      sources_.size(), workers, kTextsInFlight,
      [this](std::size_t i) { return HeldBytes(sources_[i]); },
      [this](std::size_t i) { return Work(sources_[i]); });
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const Source& source = sources_[i];
    // Memory running out here, where Take may do the source's work itself,
    // ends the run with the report about the source.
    const Status ran_out = runtime::CatchOutOfMemory([&] {
      Outcome outcome = pool.Take(i);
      if (!source.failure_line.empty()) {
        ReportLine("kavendor: " + source.failure_line + "\n",
                   source.failure_code);
      } else if (!source.failure.ok()) {
        Report(source, source.failure);
      } else {
        const Status done = Finish(source, outcome);
        if (!done.ok()) Report(source, done);
      }
      return Status();
    });
    if (!ran_out.ok()) return {status_, About(source, ran_out)};
    if (output_lost_) break;
    if (options_.mode == Mode::kInPlace) BetweenSources();
  }
  pool.Stop();
  Flush();
  if (status_ != 0) return {status_, {}};
  const bool found_changes = changes_ && options_.mode != Mode::kInPlace &&
                             options_.mode != Mode::kStdout;
  return {found_changes ? 1 : 0, {}};
}

}  // namespace

RunEnd RunFormatter(const Options& options) { return Run(options).Go(); }

}  // namespace formatter
