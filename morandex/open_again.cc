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
runtime::Status ChooseKeywordFile(Morandex& m) {
  m.keyword_name = "";
  for (;;) {
    console::GotoXY(1, kPromptRow);
    console::TextColor(console::kLightGreen);
    console::Write("Schl\x81sselwort Datei ? ");
    console::TextColor(console::kWhite);
    ui::Edit(m.keyword_name);
    if (m.keyword_name.empty()) return {};
    m.keyword_name = morandex::CompleteKeywordName(m.keyword_name);
    const std::string name = FilePath(m.keyword_name.view());
    const keyword_file::KeysLoaded load =
        keyword_file::LoadKeywordFile(m.dictionary, name, m.menu.loaded, m.disk);
    KAV_RETURN_IF_ERROR(load.status);
    if (load.result == keyword_file::LoadResult::kRead) {
      m.keyword_dir = text::Str80(dos::FullDirectoryOf(name));
      return {};
    }
  }
}

}  // namespace

runtime::Status OpenAgain(Morandex& m, bool& opened) {
  opened = false;
  // The full path, not Dir's 80 characters: the way back must lead exactly
  // to where the source is.
  const std::string back_to = dos::GetDir();
  m.menu.dir = back_to;
  KAV_RETURN_IF_ERROR(runtime::Status(
      dos::ChDir(ChangePath(m.keyword_dir), m.disk), runtime::steps::kOpenAgain));
  ShowKeywordFiles();
  KAV_RETURN_IF_ERROR(ChooseKeywordFile(m));
  if (dos::ChDir(back_to, m.disk) != runtime::kOk) return {};

  const std::string path = FilePath(m.spelling.view());
  // The listing is made beside the source, in a directory locked from here
  // until it is complete.
  KAV_RETURN_IF_ERROR(m.locks.AddDirectoryOf(path));
  m.source.Assign(path);
  if (m.source.Reset() != runtime::kOk) {
    m.locks.ReleaseAll();
    return {};
  }
  KAV_RETURN_IF_ERROR(CreateListingFile(ListingName(m.file_name.view()),
                                        m.source, m.target,
                                        runtime::steps::kOpenAgain));
  opened = true;
  return {};
}

}  // namespace morandex
