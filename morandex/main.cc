// morandex: the interactive structurer with listing.  With arguments: the
// usage, the version, or a listing as a PDF or in the terminal.
#include <string_view>
#include <vector>

#include "console/console.h"
#include "morandex/command_line.h"
#include "morandex/morandex.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "startup/console_defaults.h"
#include "wordstar/listing_commands.h"

int main(int argc, char** argv) {
  runtime::OpenClosedStandardStreams();
  runtime::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const morandex::CommandLine line = morandex::ParseCommandLine(
      std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.answer != startup::Answer::kNone) {
    return morandex::GiveAnswer(line);
  }
  switch (line.action) {
    case morandex::Action::kMenu:
      break;
    case morandex::Action::kPdf:
      runtime::UseOneLineReports("morandex");
      return wordstar::PrintListing(line.listing, line.pdf);
    case morandex::Action::kView:
      runtime::UseOneLineReports("morandex");
      return wordstar::ViewListing(line.listing);
  }
  console::Init();
  StartConsoleDefaults();
  static Morandex m;
  StartMorandex(m);
  MainLoop(m);
}
