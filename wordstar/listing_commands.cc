#include "wordstar/listing_commands.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "dos/dir_lock.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "wordstar/document_file.h"
#include "wordstar/pager.h"
#include "wordstar/paginator.h"
#include "wordstar/pdf_renderer.h"
#include "wordstar/terminal_encoding.h"
#include "wordstar/terminal_renderer.h"

namespace wordstar {

namespace {

constexpr std::string_view kWorkSuffix = ".$$$";
// What sh answers for a command it cannot find or cannot run.
constexpr int kCommandNotFound = 127;
constexpr int kCommandNotRun = 126;

// A request to end (Ctrl-C, SIGTERM, ...) is honoured between two pages:
// the work file goes, the PDF stays as it was.
void HonourBreak() {
  if (const int status = runtime::signals::PendingBreak(); status != 0) {
    dos::RemoveUnfinishedWorkFiles();
    std::exit(status);
  }
}

// The PDF's pages written to its work file, each checked once drawn: a
// failed write is fatal at once.
class PdfPages : public PageSink {
 public:
  PdfPages(dos::TextFile& target, const Sheet& sheet)
      : target_(target),
        pdf_([this](std::string_view bytes) { return Write(bytes); }, sheet) {}

  void TakePage(const Page& page) override {
    pdf_.TakePage(page);
    Check();
    HonourBreak();
  }
  void Finish() {
    pdf_.Finish();
    Check();
  }

 private:
  bool Write(std::string_view bytes) {
    if (error_ == runtime::kOk) error_ = target_.Write(bytes);
    return error_ == runtime::kOk;
  }
  void Check() const {
    runtime::Check(error_ != runtime::kOk ? error_ : pdf_.Error(), runtime::steps::kWritePdf);
  }

  dos::TextFile& target_;
  int error_ = runtime::kOk;
  PdfRenderer pdf_;
};

// Writes the text of the pages to standard output; a failed write is fatal.
void ShowOnStandardOutput(dos::TextFile& document, TerminalEncoding& encoding) {
  // Closed at the start, standard output stands on /dev/null: the text
  // would be lost without a word.
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    runtime::Fatal(runtime::kDiskWrite, runtime::steps::kView);
  }
  TerminalRenderer terminal(encoding, [](std::string_view text) {
    if (const int error = WriteAll(STDOUT_FILENO, text); error != 0) {
      runtime::Fatal(runtime::FromErrno(error, runtime::kDiskWrite), runtime::steps::kView);
    }
  });
  Paginator paginator(terminal);
  ReadDocument(document, paginator, [] { return true; });
}

void ShowThroughPager(dos::TextFile& document, TerminalEncoding& encoding,
                      const std::string& command) {
  Pager pager(command);
  if (pager.StartError() != 0) {
    runtime::Fatal(runtime::FromErrno(pager.StartError(), runtime::kFileNotFound),
               runtime::steps::kView);
  }
  // A failure meanwhile waits for the user to leave the pager before its
  // report, so that the pager does not go on over the shell's prompt.
  runtime::SetExitHook([&pager] { pager.Wait(); });
  bool reading = true;
  TerminalRenderer terminal(encoding, [&](std::string_view text) {
    if (reading) reading = pager.Write(text);
  });
  Paginator paginator(terminal);
  ReadDocument(document, paginator, [&reading] { return reading; });
  const int status = pager.Wait();
  runtime::SetExitHook(nullptr);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCommandNotFound) {
    runtime::Fatal(runtime::kFileNotFound, runtime::steps::kView);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCommandNotRun) {
    runtime::Fatal(runtime::kAccessDenied, runtime::steps::kView);
  }
}

}  // namespace

std::string PdfNameOf(const std::string& listing) {
  const dos::path::Parts parts = dos::path::Split(listing);
  return parts.dir + parts.name + ".pdf";
}

int PrintListing(const std::string& listing, std::string pdf, Paper paper) {
  if (pdf.empty()) pdf = PdfNameOf(listing);
  const std::string work = pdf + std::string(kWorkSuffix);
  runtime::signals::Install();
  dos::DirectoryLocks locks;
  runtime::Check(locks.AddDirectoryOf(listing));
  runtime::Check(locks.AddDirectoryOf(pdf));
  dos::TextFile document;
  OpenDocument(document, listing);
  const runtime::FatalSubject subject(pdf, runtime::Role::kPrint, work);
  dos::TextFile target;
  runtime::Check(dos::CreateDerivedFile(pdf, work, document, target,
                                        runtime::steps::kOpen));
  PdfPages pages(target, SheetOf(paper));
  Paginator paginator(pages, MarginFit::kOneRow);
  ReadDocument(document, paginator, [] { return true; });
  pages.Finish();
  const runtime::signals::HoldSignals until_in_place;
  runtime::Check(dos::PutDerivedFileInPlace(pdf, document, target,
                                            runtime::steps::kWritePdf));
  runtime::Check(dos::FlushFileSystem(dos::DirectoryOf(target.HostPath())),
             runtime::steps::kWritePdf);
  return 0;
}

int ViewListing(const std::string& listing) {
  dos::TextFile document;
  OpenDocument(document, listing);
  const runtime::FatalSubject subject(listing, runtime::Role::kView);
  TerminalEncoding encoding(TerminalEncoding::LocaleCodeset());
  const std::optional<std::string> pager = PagerCommand();
  if (pager && ::isatty(STDOUT_FILENO)) {
    ShowThroughPager(document, encoding, *pager);
  } else {
    ShowOnStandardOutput(document, encoding);
  }
  return 0;
}

}  // namespace wordstar
