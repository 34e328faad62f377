// morandex: the interactive structurer with listing.  Its only arguments are
// the usage and the version.
#include <string_view>
#include <vector>

#include "console/console.h"
#include "morandex/morandex.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "startup/command_line.h"
#include "startup/console_defaults.h"

int main(int argc, char** argv) {
  runtime::OpenClosedStandardStreams();
  runtime::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const CommandLine line = ParseCommandLine(
      Program::kMorandex, std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.action != Action::kMenu) {
    return AnswerCommandLine(Program::kMorandex, line);
  }
  console::Init();
  StartConsoleDefaults();
  static Morandex m;
  StartMorandex(m);
  MainLoop(m);
}
