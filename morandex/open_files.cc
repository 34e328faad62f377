#include "morandex/open_files.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/palette.h"
#include "dos/files.h"
#include "morandex/file_names.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "text/cp437.h"
#include "ui/line_editor.h"

namespace morandex {

namespace {

constexpr std::size_t kCellWidth = 16;
constexpr int kPromptRow = 25;

// The source cannot be rewritten through itself.
bool IsWorkFile(std::string_view file_name) {
  return SameFile(file_name, rewrite::kWorkFile);
}

// The directories of TEMP.PAS and of the source are locked before the
// source is read, so that no other program replaces it meanwhile.  opened:
// false where the name cannot be opened, with nothing touched.
runtime::Status Open(Morandex& m, bool& opened) {
  opened = false;
  const std::string path = FilePath(m.spelling.view());
  if (IsWorkFile(path)) return {};
  KAV_RETURN_IF_ERROR(m.locks.Add("."));
  KAV_RETURN_IF_ERROR(m.locks.AddDirectoryOf(path));
  m.rewrite = std::make_unique<rewrite::SourceRewrite>(m.disk);
  if (!m.rewrite->Open(path).ok()) {
    m.locks.ReleaseAll();
    return {};
  }
  // TEMP.PAS of the current directory, whatever the source's directory.
  KAV_RETURN_IF_ERROR(
      AboutTheRewrite(m, m.rewrite->CreateWorkFile(rewrite::kWorkFile)));
  opened = true;
  return {};
}

void ShowPrompt() {
  console::GotoXY(1, kPromptRow);
  console::TextColor(console::kLightGreen);
  console::Write("Input Datei ? ");
  console::TextColor(console::kWhite);
}

}  // namespace

void ListFiles(std::string_view extension) {
  dos::SearchRec rec;
  for (int err = dos::FindFirst(extension, 0, rec); err == runtime::kOk;
       err = dos::FindNext(rec)) {
    std::string cell =
        cp437::FromHostName(rec.name) + std::string(kCellWidth, ' ');
    cell.resize(kCellWidth);
    console::Write(cell);
  }
}

runtime::Status OpenFiles(Morandex& m, bool& opened) {
  opened = false;
  console::ClrScr();
  console::TextColor(console::kLightGreen);
  console::Write(
      "Dateien mit der Extension *.PAS und *.INC im aktuelle Verzeichnis");
  console::WriteLn();
  console::WriteLn();
  console::TextColor(console::kWhite);
  ListFiles("*.INC");
  ListFiles("*.PAS");
  m.file_name = "";
  do {
    ShowPrompt();
    ui::Edit(m.file_name);
    if (m.file_name.empty()) return {};
    m.spelling = morandex::SourceSpelling(m.file_name);
    m.file_name = morandex::CompleteSourceName(m.file_name);
    KAV_RETURN_IF_ERROR(Open(m, opened));
  } while (!opened);
  console::ClrScr();
  return {};
}

}  // namespace morandex
