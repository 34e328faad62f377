#include "morandex/listing_commands.h"

#include <unistd.h>

#include <optional>
#include <string_view>

#include "dos/dir_lock.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "morandex/document_file.h"
#include "morandex/listing_advice.h"
#include "morandex/pager.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/steps.h"
#include "wordstar/paginator.h"
#include "wordstar/pdf_renderer.h"
#include "wordstar/terminal_encoding.h"
#include "wordstar/terminal_renderer.h"

namespace morandex {

namespace {

using runtime::Status;
using wordstar::Paginator;
using wordstar::TerminalEncoding;
namespace steps = runtime::steps;

constexpr std::string_view kWorkSuffix = ".$$$";

// The PDF's pages written to its work file, each checked once drawn: the
// first failed write stops the pages.
class PdfPages : public wordstar::PageSink {
 public:
  PdfPages(dos::TextFile& target, const wordstar::Sheet& sheet)
      : target_(target),
        pdf_([this](std::string_view bytes) { return Write(bytes); }, sheet) {}

  void TakePage(const wordstar::Page& page) override {
    pdf_.TakePage(page);
    if (Written().ok()) HonourBreak();
  }
  Status Finish() {
    KAV_RETURN_IF_ERROR(Written());
    pdf_.Finish();
    return Written();
  }
  Status Written() const {
    return {error_ != runtime::kOk ? error_ : pdf_.Error(), steps::kWritePdf};
  }

 private:
  // A request to end (Ctrl-C, SIGTERM, ...) is honoured between two pages:
  // the work file goes, the PDF stays as it was.
  static void HonourBreak() {
    if (const int status = runtime::signals::PendingBreak(); status != 0) {
      runtime::Exit(status);
    }
  }
  bool Write(std::string_view bytes) {
    if (error_ == runtime::kOk) error_ = target_.Write(bytes);
    return error_ == runtime::kOk;
  }

  dos::TextFile& target_;
  int error_ = runtime::kOk;
  wordstar::PdfRenderer pdf_;
};

// The PDF of the open document written to the work file work and put in
// the place of pdf.
Status MakePdf(dos::TextFile& document, const std::string& pdf,
               const std::string& work, const wordstar::Sheet& sheet) {
  dos::TextFile target;
  KAV_RETURN_IF_ERROR(
      dos::CreateDerivedFile(pdf, work, document, target, steps::kOpen));
  PdfPages pages(target, sheet);
  Paginator paginator(pages, wordstar::MarginFit::kOneRow);
  KAV_RETURN_IF_ERROR(ReadDocument(document, paginator,
                                   [&pages] { return pages.Written().ok(); }));
  KAV_RETURN_IF_ERROR(pages.Finish());
  const runtime::signals::HoldSignals until_in_place;
  KAV_RETURN_IF_ERROR(
      dos::PutDerivedFileInPlace(pdf, document, target, steps::kWritePdf));
  return {dos::FlushFileSystem(dos::DirectoryOf(target.HostPath())),
          steps::kWritePdf};
}

// Writes the text of the pages to standard output, up to the first write
// that fails.
Status ShowOnStandardOutput(dos::TextFile& document,
                            TerminalEncoding& encoding) {
  // Closed at the start, standard output stands on /dev/null: the text
  // would be lost without a word.
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    return {runtime::kDiskWrite, steps::kView};
  }
  int error = 0;
  wordstar::TerminalRenderer terminal(encoding,
                                      [&error](std::string_view text) {
                                        if (error == 0)
                                          error = WriteAll(STDOUT_FILENO, text);
                                      });
  Paginator paginator(terminal);
  KAV_RETURN_IF_ERROR(
      ReadDocument(document, paginator, [&error] { return error == 0; }));
  if (error == 0) return {};
  return {runtime::FromErrno(error, runtime::kDiskWrite), steps::kView};
}

// A failure meanwhile comes back once the user has left the pager (the
// pager is waited for as it goes), so that the pager does not go on over
// the shell's prompt.
Status ShowThroughPager(dos::TextFile& document, TerminalEncoding& encoding,
                        const std::string& command) {
  Pager pager(command);
  if (pager.StartError() != 0) {
    // Too many open files says to raise the limit; any other reason the
    // shell did not start is the pager's failure to start.
    const int start =
        runtime::FromErrno(pager.StartError(), runtime::kGeneralFailure);
    return {
        start == runtime::kTooManyOpenFiles ? start : runtime::kGeneralFailure,
        steps::kView};
  }
  bool reading = true;
  wordstar::TerminalRenderer terminal(encoding, [&](std::string_view text) {
    if (reading) reading = pager.Write(text);
  });
  Paginator paginator(terminal);
  KAV_RETURN_IF_ERROR(
      ReadDocument(document, paginator, [&reading] { return reading; }));
  switch (PagerEndOf(pager.Wait())) {
    case PagerEnd::kDone:
      return {};
    case PagerEnd::kNotFound:
      return {runtime::kFileNotFound, steps::kView};
    case PagerEnd::kNotRun:
      return {runtime::kAccessDenied, steps::kView};
    case PagerEnd::kFailed:
      break;
  }
  return {runtime::kGeneralFailure, steps::kView};
}

Status Show(dos::TextFile& document) {
  TerminalEncoding encoding(TerminalEncoding::LocaleCodeset());
  const std::optional<std::string> pager = PagerCommand();
  if (pager && ::isatty(STDOUT_FILENO)) {
    return ShowThroughPager(document, encoding, *pager);
  }
  return ShowOnStandardOutput(document, encoding);
}

}  // namespace

std::string PdfNameOf(const std::string& listing) {
  const dos::path::Parts parts = dos::path::Split(listing);
  return parts.dir + parts.name + ".pdf";
}

Status PrintListing(const std::string& listing, std::string pdf,
                    wordstar::Paper paper) {
  if (pdf.empty()) pdf = PdfNameOf(listing);
  const std::string work = pdf + std::string(kWorkSuffix);
  runtime::signals::Install();
  dos::DirectoryLocks locks;
  KAV_RETURN_IF_ERROR(locks.AddDirectoryOf(listing));
  KAV_RETURN_IF_ERROR(locks.AddDirectoryOf(pdf));
  dos::TextFile document;
  KAV_RETURN_IF_ERROR(OpenDocument(document, listing));
  Status made = runtime::CatchOutOfMemory(
      [&] { return MakePdf(document, pdf, work, wordstar::SheetOf(paper)); });
  if (made.ok()) return made;
  return std::move(made).About(pdf, PdfAdvice(), dos::SpelledOnDisk(work));
}

Status ViewListing(const std::string& listing) {
  dos::TextFile document;
  KAV_RETURN_IF_ERROR(OpenDocument(document, listing));
  return runtime::CatchOutOfMemory([&] { return Show(document); })
      .About(listing, ViewAdvice());
}

}  // namespace morandex
