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
std::string ShownName(const Morandex& program) {
  return cp437::ToUtf8(FilePath(program.spelling.view()));
}

// The file just put in place (host_path) is on the disk before the program
// waits for a key again.
Status FlushToDisk(Morandex& program, const std::string& host_path) {
  KAV_RETURN_IF_ERROR(
      Status(dos::FlushFileSystem(dos::DirectoryOf(host_path), program.disk),
             steps::kClose)
          .About(ShownName(program), rewrite::FlushAdvice()));
  program.locks.ReleaseAll();
  return {};
}

Status RewriteSource(Morandex& program) {
  return AboutTheRewrite(
      program, runtime::CatchOutOfMemory([&program] {
        const dictionary::KeyIndex key_index(program.dictionary);
        engine::LinePass pass(program.settings, key_index);
        KAV_RETURN_IF_ERROR(rewrite::FinishStreaming(
            *program.rewrite, pass,
            {.opened = nullptr, .counted = ui::WriteLineCount}));
        return FlushToDisk(program, program.rewrite->source().HostPath());
      }));
}

Status WriteListing(Morandex& program) {
  KAV_RETURN_IF_ERROR(FinishListing(program.file_name.view(), program.source,
                                    program.target, program.dictionary,
                                    program.today()));
  return FlushToDisk(program, program.source.HostPath());
}

// The keyword file chosen for the listing was in force for it alone.
Status ReloadStandardKeywords(Morandex& program) {
  const std::string name =
      dos::path::Join(program.keyword_dir.view(), "TP.KEY");
  const keyword_file::KeysLoaded load = keyword_file::LoadKeywordFile(
      program.dictionary, name, program.menu.loaded, program.disk);
  KAV_RETURN_IF_ERROR(load.status);
  if (load.result == keyword_file::LoadResult::kRead) {
    program.keyword_dir = text::Str80(dos::FullDirectoryOf(name));
  }
  return {};
}

// From the keyword choice on: the listing of the rewritten source, then
// the reload.
Status ListSource(Morandex& program) {
  bool opened = false;
  KAV_RETURN_IF_ERROR(OpenAgain(program, opened));
  if (!opened) return {};
  KAV_RETURN_IF_ERROR(WriteListing(program));
  return ReloadStandardKeywords(program);
}

}  // namespace

Status AboutTheRewrite(const Morandex& program, Status status) {
  if (status.ok()) return status;
  return std::move(status).About(
      ShownName(program), rewrite::RewriteAdvice(),
      cp437::ToUtf8(dos::SpelledOnDisk(rewrite::kWorkFile)));
}

Status StartMorandex(Morandex& program) {
  return startup::StartUp(program.menu.loaded, program.dictionary,
                          &program.keyword_dir);
}

Status RunOnce(Morandex& program) {
  bool opened = false;
  KAV_RETURN_IF_ERROR(OpenFiles(program, opened));
  if (!opened) return {};
  KAV_RETURN_IF_ERROR(RewriteSource(program));
  return runtime::CatchOutOfMemory([&program] { return ListSource(program); })
      .About(ShownName(program), ListingAdvice());
}

void MainLoop(Morandex& program) {
  const ui::MenuContext context{program.settings, program.menu,
                                program.dictionary, kMorandexTexts,
                                &program.keyword_dir};
  // Every failure comes back here, where it ends the program with its
  // report.
  for (;;) {
    program.menu.dir = dos::GetDir();
    runtime::Check(ui::RunMenu(context));
    runtime::Check(RunOnce(program));
    console::Flush();
  }
}

}  // namespace morandex
