// morandex's command line: without arguments the menu program; with them a
// usage text, the version, or a listing printed as a PDF or shown in the
// terminal.  Nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morandex {

enum class Action {
  kMenu,        // no arguments: the menu program
  kHelp,        // the usage text on standard output, status 0
  kVersion,     // program, version and build on standard output, status 0
  kUsageError,  // the usage text on standard error, status 2
  kPdf,         // print the one listing named to a PDF
  kView,        // show the one listing named in the terminal
};

struct CommandLine {
  Action action = Action::kMenu;
  std::string listing;  // --pdf and --view: the listing named
  std::string pdf;      // --pdf -o: the PDF's name, empty for NAME.pdf
  std::string error;    // why the arguments were refused (kUsageError)
};

// args are the arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

std::string UsageText();

// Prints what help, version and a usage error ask for and returns the exit
// status to end with.
int AnswerCommandLine(const CommandLine& line);

}  // namespace morandex
