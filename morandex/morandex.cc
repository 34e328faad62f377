#include "morandex/morandex.h"

#include <string>

#include "console/console.h"
#include "dos/dos_path.h"
#include "engine/engine.h"
#include "morandex/file_names.h"
#include "morandex/listing_file.h"
#include "morandex/listing_output.h"
#include "morandex/open_again.h"
#include "morandex/open_files.h"
#include "rewrite/work_file.h"
#include "runtime/errors.h"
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

// The file just put in place is on the disk before the program waits for a
// key again.
void FlushToDisk(Morandex& m) {
  const runtime::FatalSubject affected(ShownName(m), runtime::Role::kFlush);
  runtime::Check(dos::FlushFileSystem(dos::DirectoryOf(m.source.HostPath())),
                 runtime::steps::kClose);
  m.locks.ReleaseAll();
}

void RewriteSource(Morandex& m) {
  const runtime::FatalSubject affected(ShownName(m), runtime::Role::kRewrite);
  WriteLineCount(RunPass(m.source, m.target, m.settings, m.dictionary));
  PutWorkFileInPlace(m.source, m.target);
  FlushToDisk(m);
}

void WriteListing(Morandex& m) {
  WriteListingFile(m.source, m.target, m.dictionary, m.today(),
                   FullPath(FilePath(m.file_name.view())));
  runtime::Check(m.source.Close(), runtime::steps::kClose);
  PutListingInPlace(ListingName(m.file_name.view()), m.source, m.target,
                    runtime::steps::kClose);
  FlushToDisk(m);
}

// The keyword file chosen for the listing was in force for it alone.
void ReloadStandardKeywords(Morandex& m) {
  (void)LoadKeywordFile(m.dictionary,
                        dos::path::Join(m.keyword_dir.view(), "TP.KEY"),
                        m.settings.loaded, &m.keyword_dir);
}

}  // namespace

void StartMorandex(Morandex& m) {
  StartUp(m.settings, m.dictionary, &m.keyword_dir);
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
  const MenuContext context{m.settings, m.dictionary, kMorandexTexts,
                            &m.keyword_dir};
  for (;;) {
    m.settings.dir = dos::GetDir();
    RunMenu(context);
    RunOnce(m);
    console::Flush();
  }
}
