// morandex: the interactive structurer with listing.  Its only arguments are
// the usage and the version.
#include <string_view>
#include <vector>

#include "batch/command_line.h"
#include "format/format_unit.h"
#include "listing/morandex.h"
#include "platform/console.h"
#include "platform/dos_error.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  dos::OpenClosedStandardStreams();
  dos::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const CommandLine line = ParseCommandLine(
      Program::kMorandex, std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.action != Action::kMenu) {
    return AnswerCommandLine(Program::kMorandex, line);
  }
  crt::Init();
  Format_Start();
  static Morandex m;
  Morandex_Start(m);
  Hauptschleife(m);
}
