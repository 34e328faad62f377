#include "morandex/morandex.h"

#include <string>

#include "console/console.h"
#include "dictionary/key_index.h"
#include "dos/dos_path.h"
#include "dos/full_directory.h"
#include "engine/line_pass.h"
#include "morandex/banner.h"
#include "morandex/file_names.h"
#include "morandex/listing_file.h"
#include "morandex/listing_output.h"
#include "morandex/open_again.h"
#include "morandex/open_files.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "startup/startup.h"
#include "text/cp437.h"
#include "ui/line_count.h"
#include "ui/settings_menu.h"

namespace {

// The chosen source as the user typed it and the screen shows it, for a
// report on standard error.
std::string ShownName(const Morandex& m) {
  return cp437::ToUtf8(FilePath(m.spelling.view()));
}

// The file just put in place (host_path) is on the disk before the program
// waits for a key again.
void FlushToDisk(Morandex& m, const std::string& host_path) {
  runtime::Check(
      runtime::Status(dos::FlushFileSystem(dos::DirectoryOf(host_path), m.disk),
                      runtime::steps::kClose)
          .About(ShownName(m), runtime::Role::kFlush));
  m.locks.ReleaseAll();
}

void RewriteSource(Morandex& m) {
  // For a report that does not come as a status: memory running out.
  const runtime::FatalSubject affected(ShownName(m), runtime::Role::kRewrite);
  const KeyIndex key_index(m.dictionary);
  LinePass pass(m.settings, key_index);
  runtime::Check(
      rewrite::FinishStreaming(*m.rewrite, pass,
                               {.opened = nullptr, .counted = WriteLineCount})
          .About(ShownName(m), runtime::Role::kRewrite));
  FlushToDisk(m, m.rewrite->source().HostPath());
}

void WriteListing(Morandex& m) {
  WriteListingFile(m.source, m.target, m.dictionary, m.today(),
                   FullPath(FilePath(m.file_name.view())));
  runtime::Check(m.source.Close(), runtime::steps::kClose);
  PutListingInPlace(ListingName(m.file_name.view()), m.source, m.target,
                    runtime::steps::kClose);
  FlushToDisk(m, m.source.HostPath());
}

// The keyword file chosen for the listing was in force for it alone.
void ReloadStandardKeywords(Morandex& m) {
  const std::string name = dos::path::Join(m.keyword_dir.view(), "TP.KEY");
  const KeysLoaded load =
      LoadKeywordFile(m.dictionary, name, m.menu.loaded, m.disk);
  runtime::Check(load.status);
  if (load.result == LoadResult::kRead) {
    m.keyword_dir = Str80(dos::FullDirectoryOf(name));
  }
}

}  // namespace

void StartMorandex(Morandex& m) {
  StartUp(m.menu.loaded, m.dictionary, &m.keyword_dir);
}

void RunOnce(Morandex& m) {
  if (!OpenFiles(m)) return;
  RewriteSource(m);
  const runtime::FatalSubject affected(ShownName(m), runtime::Role::kListing);
  if (!OpenAgain(m)) return;
  WriteListing(m);
  ReloadStandardKeywords(m);
}

void MainLoop(Morandex& m) {
  const MenuContext context{m.settings, m.menu, m.dictionary, kMorandexTexts,
                            &m.keyword_dir};
  for (;;) {
    m.menu.dir = dos::GetDir();
    RunMenu(context);
    RunOnce(m);
    console::Flush();
  }
}
