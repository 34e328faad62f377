// morandex: the interactive structurer with listing.  With arguments: the
// usage, the version, the menu driven from standard input, sources
// rewritten and listed without the menu, or a listing as a PDF or in the
// terminal.
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "morandex/command_line.h"
#include "morandex/file_run.h"
#include "morandex/listing_commands.h"
#include "morandex/morandex.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "runtime/status.h"
#include "startup/console_defaults.h"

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
    case morandex::Action::kFiles: {
      runtime::UseOneLineReports("morandex");
      const morandex::FilesEnd end =
          morandex::RewriteAndList(line.settings, line.sources);
      runtime::Check(end.failure);
      return end.exit_status;
    }
    case morandex::Action::kPdf:
      runtime::UseOneLineReports("morandex");
      runtime::Check(morandex::PrintListing(
          line.listing, line.pdf,
          line.paper ? *line.paper : wordstar::LocalePaper()));
      return 0;
    case morandex::Action::kView:
      runtime::UseOneLineReports("morandex");
      runtime::Check(morandex::ViewListing(line.listing));
      return 0;
  }
  // The menu reads keys: from a terminal, or where asked from whatever
  // standard input is.  Keys taken from a file or a pipe by mistake could
  // rewrite a source.
  if (!line.script && isatty(STDIN_FILENO) == 0) {
    std::fputs(
        "morandex: standard input is no terminal; the menu needs one, or "
        "--script to read its keys from standard input.\n",
        stderr);
    return startup::kUsageStatus;
  }
  if (!startup::StartConsole("morandex")) return startup::kUsageStatus;
  static morandex::Morandex program;
  // Every failure comes back here, where it ends the program with its
  // report.
  runtime::Check(morandex::StartMorandex(program));
  morandex::MainLoop(program);
}
