#include "morandex/open_again.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/palette.h"
#include "dos/files.h"
#include "dos/full_directory.h"
#include "keyword_file/keyword_file.h"
#include "morandex/file_names.h"
#include "morandex/listing_output.h"
#include "morandex/open_files.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "ui/line_editor.h"

namespace morandex {

namespace {

constexpr int kPromptRow = 25;

// The keyword directory never ends in a backslash, so a root is held as a
// drive alone ("C:"); changing to "C:" would go to the drive's current
// directory instead of its root.
std::string ChangePath(const text::Str80& keyword_dir) {
  std::string path = keyword_dir.str();
  if (!path.empty() && path.back() == ':') path += '\\';
  return path;
}

void ShowKeywordFiles() {
  console::ClrScr();
  console::TextColor(console::kLightGreen);
  console::Write("Schl\x81sselwortdateien im Schl\x81sselwort-Verzeichnis");
  console::WriteLn();
  console::WriteLn();
  console::TextColor(console::kWhite);
  ListFiles("*.KEY");
}

// Asks until a keyword file has been read or the answer is empty, which
// keeps the dictionary in memory.
runtime::Status ChooseKeywordFile(Morandex& program) {
  program.keyword_name = "";
  for (;;) {
    console::GotoXY(1, kPromptRow);
    console::TextColor(console::kLightGreen);
    console::Write("Schl\x81sselwort Datei ? ");
    console::TextColor(console::kWhite);
    ui::Edit(program.keyword_name);
    if (program.keyword_name.empty()) return {};
    program.keyword_name = morandex::CompleteKeywordName(program.keyword_name);
    const std::string name = FilePath(program.keyword_name.view());
    const keyword_file::KeysLoaded load = keyword_file::LoadKeywordFile(
        program.dictionary, name, program.menu.loaded, program.disk);
    KAV_RETURN_IF_ERROR(load.status);
    if (load.result == keyword_file::LoadResult::kRead) {
      program.keyword_dir = text::Str80(dos::FullDirectoryOf(name));
      return {};
    }
  }
}

}  // namespace

runtime::Status OpenAgain(Morandex& program, bool& opened) {
  opened = false;
  // The full path, not Dir's 80 characters: the way back must lead exactly
  // to where the source is.
  const std::string back_to = dos::GetDir();
  program.menu.dir = back_to;
  KAV_RETURN_IF_ERROR(
      runtime::Status(dos::ChDir(ChangePath(program.keyword_dir), program.disk),
                      runtime::steps::kOpenAgain));
  ShowKeywordFiles();
  KAV_RETURN_IF_ERROR(ChooseKeywordFile(program));
  if (dos::ChDir(back_to, program.disk) != runtime::kOk) return {};

  const std::string path = FilePath(program.spelling.view());
  // The listing is made beside the source, in a directory locked from here
  // until it is complete.
  KAV_RETURN_IF_ERROR(program.locks.AddDirectoryOf(path));
  program.source.Assign(path);
  if (program.source.Reset() != runtime::kOk) {
    program.locks.ReleaseAll();
    return {};
  }
  KAV_RETURN_IF_ERROR(CreateListingFile(ListingName(program.file_name.view()),
                                        program.source, program.target,
                                        runtime::steps::kOpenAgain));
  opened = true;
  return {};
}

}  // namespace morandex
