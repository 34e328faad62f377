#include "morandex/morandex.h"

#include <string>

#include "console/console.h"
#include "dictionary/key_index.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/full_directory.h"
#include "engine/line_pass.h"
#include "keyword_file/keyword_file.h"
#include "morandex/banner.h"
#include "morandex/file_names.h"
#include "morandex/listing_advice.h"
#include "morandex/listing_output.h"
#include "morandex/open_again.h"
#include "morandex/open_files.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "startup/startup.h"
#include "text/cp437.h"
#include "ui/line_count.h"
#include "ui/settings_menu.h"

namespace morandex {

namespace {

using runtime::Status;
namespace steps = runtime::steps;

// The chosen source as the user typed it and the screen shows it, for a
// report on standard error.
std::string ShownName(const Morandex& m) {
  return cp437::ToUtf8(FilePath(m.spelling.view()));
}

// The file just put in place (host_path) is on the disk before the program
// waits for a key again.
Status FlushToDisk(Morandex& m, const std::string& host_path) {
  KAV_RETURN_IF_ERROR(
      Status(dos::FlushFileSystem(dos::DirectoryOf(host_path), m.disk),
             steps::kClose)
          .About(ShownName(m), rewrite::FlushAdvice()));
  m.locks.ReleaseAll();
  return {};
}

Status RewriteSource(Morandex& m) {
  return AboutTheRewrite(m, runtime::CatchOutOfMemory([&m] {
    const dictionary::KeyIndex key_index(m.dictionary);
    engine::LinePass pass(m.settings, key_index);
    KAV_RETURN_IF_ERROR(rewrite::FinishStreaming(
        *m.rewrite, pass, {.opened = nullptr, .counted = ui::WriteLineCount}));
    return FlushToDisk(m, m.rewrite->source().HostPath());
  }));
}

Status WriteListing(Morandex& m) {
  KAV_RETURN_IF_ERROR(FinishListing(m.file_name.view(), m.source, m.target,
                                    m.dictionary, m.today()));
  return FlushToDisk(m, m.source.HostPath());
}

// The keyword file chosen for the listing was in force for it alone.
Status ReloadStandardKeywords(Morandex& m) {
  const std::string name = dos::path::Join(m.keyword_dir.view(), "TP.KEY");
  const keyword_file::KeysLoaded load =
      keyword_file::LoadKeywordFile(m.dictionary, name, m.menu.loaded, m.disk);
  KAV_RETURN_IF_ERROR(load.status);
  if (load.result == keyword_file::LoadResult::kRead) {
    m.keyword_dir = text::Str80(dos::FullDirectoryOf(name));
  }
  return {};
}

// From the keyword choice on: the listing of the rewritten source, then
// the reload.
Status ListSource(Morandex& m) {
  bool opened = false;
  KAV_RETURN_IF_ERROR(OpenAgain(m, opened));
  if (!opened) return {};
  KAV_RETURN_IF_ERROR(WriteListing(m));
  return ReloadStandardKeywords(m);
}

}  // namespace

Status AboutTheRewrite(const Morandex& m, Status status) {
  if (status.ok()) return status;
  return std::move(status).About(
      ShownName(m), rewrite::RewriteAdvice(),
      cp437::ToUtf8(dos::SpelledOnDisk(rewrite::kWorkFile)));
}

Status StartMorandex(Morandex& m) {
  return startup::StartUp(m.menu.loaded, m.dictionary, &m.keyword_dir);
}

Status RunOnce(Morandex& m) {
  bool opened = false;
  KAV_RETURN_IF_ERROR(OpenFiles(m, opened));
  if (!opened) return {};
  KAV_RETURN_IF_ERROR(RewriteSource(m));
  return runtime::CatchOutOfMemory([&m] { return ListSource(m); })
      .About(ShownName(m), ListingAdvice());
}

void MainLoop(Morandex& m) {
  const ui::MenuContext context{m.settings, m.menu, m.dictionary, kMorandexTexts,
                            &m.keyword_dir};
  // Every failure comes back here, where it ends the program with its
  // report.
  for (;;) {
    m.menu.dir = dos::GetDir();
    runtime::Check(ui::RunMenu(context));
    runtime::Check(RunOnce(m));
    console::Flush();
  }
}

}  // namespace morandex
