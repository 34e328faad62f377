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
runtime::Status Open(Morandex& program, bool& opened) {
  opened = false;
  const std::string path = FilePath(program.spelling.view());
  if (IsWorkFile(path)) return {};
  KAV_RETURN_IF_ERROR(program.locks.Add("."));
  KAV_RETURN_IF_ERROR(program.locks.AddDirectoryOf(path));
  program.rewrite = std::make_unique<rewrite::SourceRewrite>(program.disk);
  if (!program.rewrite->Open(path).ok()) {
    program.locks.ReleaseAll();
    return {};
  }
  // TEMP.PAS of the current directory, whatever the source's directory.
  KAV_RETURN_IF_ERROR(AboutTheRewrite(
      program, program.rewrite->CreateWorkFile(rewrite::kWorkFile)));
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

runtime::Status OpenFiles(Morandex& program, bool& opened) {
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
  program.file_name = "";
  do {
    ShowPrompt();
    ui::Edit(program.file_name);
    if (program.file_name.empty()) return {};
    program.spelling = morandex::SourceSpelling(program.file_name);
    program.file_name = morandex::CompleteSourceName(program.file_name);
    KAV_RETURN_IF_ERROR(Open(program, opened));
  } while (!opened);
  console::ClrScr();
  return {};
}

}  // namespace morandex
