// morandex's command line: without arguments the menu program; with them a
// usage text, the version, sources rewritten and listed without the menu,
// or a listing printed as a PDF or shown in the terminal.  Nothing here
// touches the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_options.h"
#include "startup/command_line.h"
#include "wordstar/sheet.h"

namespace morandex {

enum class Action {
  kMenu,   // no arguments: the menu program
  kFiles,  // each source named rewritten and listed, as the menu's S does
  kPdf,    // print the one listing named to a PDF
  kView,   // show the one listing named in the terminal
};

struct CommandLine {
  // What to do before, or in place of, the program's own action.
  startup::Answer answer = startup::Answer::kNone;
  startup::CommonArguments common;
  Action action = Action::kMenu;
  // --script: the menu reads its keys from standard input, and its screens
  // are printed as text where standard output is no terminal.
  bool script = false;
  // kFiles: the settings given and which settings file governs, and the
  // sources named.
  settings::SettingsOptions settings;
  std::vector<std::string> sources;
  std::string listing;  // --pdf and --view: the listing named
  std::string pdf;      // --pdf -o: the PDF's name, empty for NAME.pdf
  // --pdf --paper=: the sheet; none for the locale's (wordstar::LocalePaper).
  std::optional<wordstar::Paper> paper;
};

// args are the arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

std::string UsageText();

// Gives line.answer (REQUIRES: not kNone) and returns the exit status.
int GiveAnswer(const CommandLine& line);

}  // namespace morandex
