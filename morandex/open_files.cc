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

namespace {

constexpr std::size_t kCellWidth = 16;
constexpr int kPromptRow = 25;

// The source cannot be rewritten through itself.
bool IsWorkFile(std::string_view file_name) {
  return SameFile(file_name, rewrite::kWorkFile);
}

// The directories of TEMP.PAS and of the source are locked before the
// source is read, so that no other program replaces it meanwhile.
bool Open(Morandex& m) {
  const std::string path = FilePath(m.spelling.view());
  if (IsWorkFile(path)) return false;
  runtime::Check(m.locks.Add("."));
  runtime::Check(m.locks.AddDirectoryOf(path));
  m.rewrite = std::make_unique<rewrite::SourceRewrite>(m.disk);
  if (!m.rewrite->Open(path).ok()) {
    m.locks.ReleaseAll();
    return false;
  }
  // TEMP.PAS of the current directory, whatever the source's directory.
  runtime::Check(m.rewrite->CreateWorkFile(rewrite::kWorkFile)
                     .About(cp437::ToUtf8(path), runtime::Role::kRewrite));
  return true;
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

bool OpenFiles(Morandex& m) {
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
    Edit(m.file_name);
    if (m.file_name.empty()) return false;
    m.spelling = SourceSpelling(m.file_name);
    m.file_name = CompleteSourceName(m.file_name);
  } while (!Open(m));
  console::ClrScr();
  return true;
}
