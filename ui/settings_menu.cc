#include "ui/settings_menu.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/palette.h"
#include "dos/files.h"
#include "dos/full_directory.h"
#include "keyword_file/keyword_file.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/status.h"
#include "text/cp437.h"
#include "ui/highlight.h"
#include "ui/key_input.h"
#include "ui/line_editor.h"

namespace ui {

namespace {

// The window of rows 19-23 that lists the subdirectories and key files.
constexpr int kListTop = 19;
constexpr int kListBottom = 23;
constexpr int kPromptRow = 23;
constexpr std::size_t kNameField = 13;

void Say(int x, int y, const text::Str40& text) {
  console::GotoXY(x, y);
  WriteHighlighted(text::Str80(text.view()));
}

void WriteString(const text::Str40& text) {
  console::TextColor(console::kLightGreen);
  console::Write(text.view());
  console::TextColor(console::kLightCyan);
}

void WriteYesNo(bool on) {
  console::Write(" ");
  console::TextColor(console::kLightGreen);
  console::Write(on ? "  Ja" : "Nein");
  console::TextColor(console::kLightCyan);
}

std::string_view CaseModeName(engine::CaseMode mode) {
  switch (mode) {
    case engine::CaseMode::kUnchanged:
      return "Unver\x84ndert lassen";
    case engine::CaseMode::kLower:
      return "In Kleinbuchstaben umwandeln";
    case engine::CaseMode::kUpper:
      return "In Gro\xE1"
             "buchstaben umwandeln";
    case engine::CaseMode::kCapitalized:
      return "Normieren (1 Buchstabe gro\xE1, Rest klein)";
  }
  return "";
}

void WriteCaseMode(engine::CaseMode mode) {
  console::Write(" ");
  console::TextColor(console::kLightGreen);
  console::Write(CaseModeName(mode));
  console::TextColor(console::kLightCyan);
}

void ClearStatusRow(const text::Str40& message) {
  console::GotoXY(1, kPromptRow);
  console::Write(message.view());
  console::Write(" : ? ");
}

// Every name the search finds, right-aligned in a field of 13 characters
// (a longer name is written whole), one after the other: the window wraps and
// scrolls the output.
void ListNames(std::string_view pattern) {
  dos::SearchRec rec;
  for (int error = dos::FindFirst(pattern, dos::kAttrDirectory, rec);
       error == runtime::kOk; error = dos::FindNext(rec)) {
    const std::string name = cp437::FromHostName(rec.name);
    if (name.size() < kNameField) {
      console::Write(std::string(kNameField - name.size(), ' '));
    }
    console::Write(name);
  }
}

engine::CaseMode ReadCaseMode() {
  console::GotoXY(1, kPromptRow);
  console::Write("Normierungsmodus (G,K,N,U) ? ");
  for (;;) {
    const std::optional<engine::CaseMode> mode = engine::CaseModeOfKey(Inkey());
    if (mode) return *mode;
  }
}

void DrawTitleScreen(const MenuContext& context) {
  const engine::Settings& settings = context.settings;
  console::TextBackground(console::kBlack);
  console::TextColor(console::kYellow);
  console::ClrScr();
  console::Write(context.texts.banner);
  console::TextColor(console::kLightCyan);
  Say(1, 3, "#D#irektionary  : ");
  WriteString(text::Str40(cp437::FromHostName(context.state.dir.view())));
  Say(1, 5, "#A#utomatische Neustrukturierung");
  WriteYesNo(settings.indent);
  Say(1, 7, "#O#ptimieren");
  WriteYesNo(settings.compact);
  Say(1, 9, "#N#ormierungsmodus");
  WriteCaseMode(settings.case_mode);
  Say(1, 11, text::Str40(context.texts.start_label));
  Say(1, 13, "Umlaute von #C#PC umwandeln");
  WriteYesNo(settings.convert_umlauts);
  Say(1, 15, "#ESC# Beende KAVENDOR");
  Say(1, 17, "#L#ade Schl\x81sselworte");
  WriteYesNo(context.state.loaded);

  console::Window(1, kListTop, console::kColumns, kListBottom);
  console::TextColor(console::kWhite);
  ListNames("*.   ");
  console::TextColor(console::kLightGreen);
  ListNames("TP?.KEY");
  console::Window(1, 1, console::kColumns, console::kRowCount);
  console::TextColor(console::kLightCyan);
}

text::Str80 CurrentDirectory() { return text::Str80(dos::GetDir()); }

void ChooseDirectory(MenuState& state) {
  // The field holds the path as the screen shows it, in the codes a typed
  // name has; the lookup finds each name so.
  state.dir = text::Str80(cp437::FromHostName(dos::GetDir()));
  ClearStatusRow("Neues Dir");
  Edit(state.dir);
  // However the edit ended, the text is where to go; a failure leaves the
  // program where it was, and the screen shows where it really is.
  (void)dos::ChDir(state.dir.view());
  state.dir = CurrentDirectory();
}

[[noreturn]] void Quit() {
  console::TextColor(console::kWhite);
  console::TextBackground(console::kBlack);
  console::ClrScr();
  console::Restore();
  runtime::Exit(0);
}

bool IsMenuKey(char c) {
  switch (c) {
    case key::kEsc:
    case 'A':
    case 'C':
    case 'D':
    case 'L':
    case 'N':
    case 'O':
    case 'S':
      return true;
    default:
      return false;
  }
}

// L: TP.KEY of the current directory.  A file that cannot be opened
// changes nothing; the row of L tells.
runtime::Status LoadKeywordsHere(const MenuContext& context) {
  const keyword_file::KeysLoaded load = keyword_file::LoadKeywordFile(
      context.dictionary, "tp.key", context.state.loaded);
  KAV_RETURN_IF_ERROR(load.status);
  if (load.result == keyword_file::LoadResult::kRead &&
      context.keyword_dir != nullptr) {
    *context.keyword_dir = text::Str80(dos::FullDirectoryOf("tp.key"));
  }
  return {};
}

char ReadMenuKey() {
  for (;;) {
    const char c = Inkey();
    if (IsMenuKey(c)) return c;
  }
}

}  // namespace

runtime::Status RunMenu(const MenuContext& context) {
  engine::Settings& settings = context.settings;
  DrawTitleScreen(context);
  for (;;) {
    switch (ReadMenuKey()) {
      case 'S':
        if (context.state.loaded) return {};
        break;
      case 'N':
        settings.case_mode = ReadCaseMode();
        break;
      case 'O':
        settings.compact = !settings.compact;
        break;
      case 'A':
        settings.indent = !settings.indent;
        break;
      case 'C':
        settings.convert_umlauts = !settings.convert_umlauts;
        break;
      case 'L':
        // A file that cannot be opened changes nothing; the row of L tells.
        KAV_RETURN_IF_ERROR(LoadKeywordsHere(context));
        break;
      case 'D':
        ChooseDirectory(context.state);
        break;
      case static_cast<char>(key::kEsc):
        Quit();
    }
    DrawTitleScreen(context);
  }
}

}  // namespace ui
