// The command line of both programs.  Without arguments each program is the
// menu program it always was; the arguments serve today's shells, editors
// and CI: a usage text, the version, kavendor's formatter mode, and
// morandex's listing as a PDF and in the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"

enum class Program { kKavendor, kMorandex };

enum class Action {
  kMenu,        // no arguments: the menu program
  kHelp,        // the usage text on standard output, status 0
  kVersion,     // program, version and build on standard output, status 0
  kUsageError,  // the usage text on standard error, status 2
  kStdout,      // kavendor: each file's new text to standard output
  kCheck,       // kavendor: name the files whose text would change
  kInPlace,     // kavendor: rewrite the files as a run does
  kPdf,         // morandex: print the one listing named to a PDF
  kView,        // morandex: show the one listing named in the terminal
};

inline constexpr int kUsageStatus = 2;

// The settings of the formatter mode, as the menu would set them.
struct FormatterOptions {
  CaseMode case_mode = CaseMode::kCapitalized;
  bool indent = true;
  bool compact = false;
  bool umlauts = false;
  std::string keys_file;           // empty: TP.KEY found as at start-up
  std::vector<std::string> files;  // "-" is standard input
};

struct CommandLine {
  Action action = Action::kMenu;
  FormatterOptions options;  // morandex: files holds the listing
  std::string pdf;    // morandex --pdf -o: the PDF's name, empty for NAME.pdf
  std::string error;  // why the arguments were refused (kUsageError)
};

// args are the arguments without the program name.  Nothing here touches
// the disk.
CommandLine ParseCommandLine(Program program,
                             const std::vector<std::string_view>& args);

std::string UsageText(Program program);
std::string VersionText(Program program);

// Prints what help, version and a usage error ask for and returns the exit
// status to end with.
int AnswerCommandLine(Program program, const CommandLine& line);
