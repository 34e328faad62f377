// kavendor's command line: without arguments the menu program in a
// terminal, or the formatter of standard input where that is no terminal;
// with arguments a usage text, the version, the menu driven by keys read
// from standard input (--script), the formatter for editors and CI, the
// formatter's server of the editor protocol (--lsp), or the settings it
// would format a file with (--print-config).
// Nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formatter/options.h"
#include "startup/command_line.h"

namespace kavendor {

enum class Action {
  kMenu,       // the menu program
  kFormatter,  // formatter: options says what to do
  // The editor protocol on standard input and output, each document
  // formatted with options' settings (options.mode plays no part).
  kLanguageServer,
  // The settings in force for a file or directory, as a settings file holds
  // them (options.print_config_for).
  kPrintConfig,
};

struct CommandLine {
  // What to do before, or in place of, the program's own action.
  startup::Answer answer = startup::Answer::kNone;
  startup::CommonArguments common;
  Action action = Action::kMenu;
  // --script: the menu reads its keys from standard input, and its screens
  // are printed as text where standard output is no terminal.
  bool script = false;
  formatter::Options options;
};

// args are the arguments without the program name; input_is_terminal
// tells whether standard input is one (without arguments the program is
// then the menu, else the formatter of standard input to standard output).
CommandLine ParseCommandLine(const std::vector<std::string_view>& args,
                             bool input_is_terminal);

std::string UsageText();

// Gives line.answer (REQUIRES: not kNone) and returns the exit status.
int GiveAnswer(const CommandLine& line);

}  // namespace kavendor
