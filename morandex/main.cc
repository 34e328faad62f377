// morandex: the interactive structurer with listing.  With arguments: the
// usage, the version, or a listing as a PDF or in the terminal.
#include <string_view>
#include <vector>

#include "console/console.h"
#include "morandex/morandex.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "startup/command_line.h"
#include "startup/console_defaults.h"
#include "wordstar/listing_commands.h"

int main(int argc, char** argv) {
  runtime::OpenClosedStandardStreams();
  runtime::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const CommandLine line = ParseCommandLine(
      Program::kMorandex, std::vector<std::string_view>(argv + 1, argv + argc));
  switch (line.action) {
    case Action::kMenu:
      break;
    case Action::kPdf:
      runtime::UseOneLineReports("morandex");
      return wordstar::PrintListing(line.options.files.front(), line.pdf);
    case Action::kView:
      runtime::UseOneLineReports("morandex");
      return wordstar::ViewListing(line.options.files.front());
    default:
      return AnswerCommandLine(Program::kMorandex, line);
  }
  console::Init();
  StartConsoleDefaults();
  static Morandex m;
  StartMorandex(m);
  MainLoop(m);
}
