#include "rewrite/source_rewrite.h"

#include "dos/dos_path.h"
#include "dos/work_files.h"
#include "rewrite/file_pass.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "text/strings.h"

namespace rewrite {

using runtime::Status;
namespace steps = runtime::steps;

bool IsWorkFileName(std::string_view name) {
  return text::Upper(name) == kWorkFile;
}

std::string WorkFileOf(std::string_view source_name) {
  return std::string(dos::path::DirectoryPart(source_name)) + kWorkFile;
}

SourceRewrite::SourceRewrite(dos::Disk& disk,
                             const dos::DirectoryListing* listing)
    : disk_(disk), listing_(listing), work_(disk) {}

SourceRewrite::~SourceRewrite() {
  if (work_created_) dos::RemoveWorkFile(*work_file_);
}

Status SourceRewrite::Open(std::string_view name) {
  owned_source_ = std::make_unique<dos::TextFile>(disk_);
  source_ = owned_source_.get();
  source_->Assign(name, listing_);
  return {source_->Reset(), steps::kOpen};
}

void SourceRewrite::Adopt(TextMadeAhead& made) {
  source_ = made.source.get();
  without_attributes_ = made.without_attributes;
  open_descriptor_ = made.open_descriptor;
  if (made.work != nullptr) {
    written_ = std::move(made.work);
    work_file_ = written_.get();
  }
}

Status SourceRewrite::NameWorkFile() {
  KAV_RETURN_IF_ERROR(Status(work_file_->Link(), steps::kOpen));
  work_created_ = true;
  return {};
}

Status SourceRewrite::CreateWorkFile(std::string_view work_file_name) {
  // The listing names the candidates of the source's directory only.
  const bool beside = dos::path::DirectoryPart(work_file_name) ==
                      dos::path::DirectoryPart(source_->Name());
  work_.Assign(work_file_name, beside ? listing_ : nullptr);
  KAV_RETURN_IF_ERROR(Status(work_.CreateNew(), steps::kOpen));
  work_created_ = true;
  return {};
}

Status SourceRewrite::Commit() {
  if (source_->IsOpen()) {
    // Streamed: the rest comes from the source, whose descriptor serves the
    // copy of its attributes; the work file is closed first.
    KAV_RETURN_IF_ERROR(CopyRest(*source_, *work_file_));
    KAV_RETURN_IF_ERROR(
        Status(work_file_->Close(source_->AsReplaced()), steps::kClose));
    KAV_RETURN_IF_ERROR(Status(source_->Close(), steps::kClose));
  } else {
    // Where it was written ahead, it took over what the source has then.
    const dos::ReplacedFile replaced{source_->Opened(), source_->HostPath(),
                                     open_descriptor_, without_attributes_};
    KAV_RETURN_IF_ERROR(Status(work_file_->Close(replaced), steps::kClose));
  }
  KAV_RETURN_IF_ERROR(
      dos::PutInPlace(*work_file_, *source_, steps::kErase, steps::kRename));
  work_created_ = false;
  return {};
}

namespace {

void Opened(const Progress& progress, std::string_view name) {
  if (progress.opened) progress.opened(name);
}

void Counted(const Progress& progress, long long lines) {
  if (progress.counted) progress.counted(lines);
}

}  // namespace

Status FinishStreaming(SourceRewrite& rewrite, const TextTransform& transform,
                       const Progress& progress) {
  Transformed made;
  KAV_RETURN_IF_ERROR(
      transform.Stream(rewrite.source(), rewrite.work_file(), made));
  Counted(progress, made.line_count);
  return rewrite.Commit();
}

Status FinishStreaming(SourceRewrite& rewrite, engine::LinePass& pass,
                       const Progress& progress) {
  KAV_RETURN_IF_ERROR(RunPass(rewrite.source(), rewrite.work_file(), pass));
  Counted(progress, pass.line_count());
  return rewrite.Commit();
}

Status RewriteStreaming(SourceRewrite& rewrite, std::string_view name,
                        const TextTransform& transform,
                        const Progress& progress) {
  KAV_RETURN_IF_ERROR(rewrite.Open(name));
  Opened(progress, name);
  KAV_RETURN_IF_ERROR(rewrite.CreateWorkFile(WorkFileOf(name)));
  return FinishStreaming(rewrite, transform, progress);
}

Status CommitMadeAhead(SourceRewrite& rewrite, TextMadeAhead& made,
                       const Progress& progress) {
  KAV_RETURN_IF_ERROR(Status(made.open_error, steps::kOpen));
  // Once, where each step would otherwise hold the signals itself.
  const runtime::signals::HoldSignals whole;
  rewrite.Adopt(made);
  Opened(progress, made.source->Name());
  // What writing it ahead met, reported where the writing of the text in
  // memory would meet it.
  using Part = TextMadeAhead::Part;
  const bool ahead = made.written_ahead;
  const auto failed_at = [&made](Part part) {
    return made.failed_at == part ? made.write_failure : Status();
  };
  if (ahead) {
    KAV_RETURN_IF_ERROR(failed_at(Part::kCreation));
    KAV_RETURN_IF_ERROR(rewrite.NameWorkFile());
  } else {
    KAV_RETURN_IF_ERROR(
        rewrite.CreateWorkFile(WorkFileOf(made.source->Name())));
  }
  dos::TextFile& work = rewrite.work_file();
  KAV_RETURN_IF_ERROR(Status(made.read_error, steps::kProcessFile));
  KAV_RETURN_IF_ERROR(made.made);
  KAV_RETURN_IF_ERROR(
      ahead ? failed_at(Part::kLines)
            : Status(work.Write(made.lines), steps::kTranslateLine));
  Counted(progress, made.line_count);
  KAV_RETURN_IF_ERROR(ahead
                          ? failed_at(Part::kRest)
                          : Status(work.Write(made.rest), steps::kProcessFile));
  KAV_RETURN_IF_ERROR(Status(made.close_error, steps::kClose));
  KAV_RETURN_IF_ERROR(failed_at(Part::kCompletion));
  return rewrite.Commit();
}

}  // namespace rewrite
