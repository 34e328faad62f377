// kavendor's command line: without arguments the menu program; with them a
// usage text, the version, or the formatter for editors and CI.  Nothing
// here touches the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"
#include "startup/command_line.h"

namespace kavendor {

enum class Action {
  kMenu,     // no arguments: the menu program
  kStdout,   // each file's new text to standard output
  kCheck,    // name the files whose text would change
  kInPlace,  // rewrite the files as a run does
};

// The settings of the formatter, as the menu would set them.
struct FormatterOptions {
  CaseMode case_mode = CaseMode::kCapitalized;
  bool indent = true;
  bool compact = false;
  bool umlauts = false;
  std::string keys_file;           // empty: TP.KEY found as at start-up
  std::vector<std::string> files;  // "-" is standard input
};

struct CommandLine {
  // What to do before, or in place of, the program's own action.
  startup::Answer answer = startup::Answer::kNone;
  startup::CommonArguments common;
  Action action = Action::kMenu;
  FormatterOptions options;
};

// args are the arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

std::string UsageText();

// Gives line.answer (REQUIRES: not kNone) and returns the exit status.
int GiveAnswer(const CommandLine& line);

}  // namespace kavendor
