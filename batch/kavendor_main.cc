// kavendor: the batch structurer.  Each run started from the menu rewrites
// every *.INC and *.PAS file of the current directory in place.  With
// arguments: the usage, the version, or the formatter mode.
#include <string_view>
#include <vector>

#include "batch/command_line.h"
#include "batch/formatter_mode.h"
#include "batch/stapel.h"
#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "format/format_unit.h"
#include "menu/menue.h"
#include "menu/programmstart.h"
#include "platform/console.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  dos::OpenClosedStandardStreams();
  dos::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const CommandLine line = ParseCommandLine(
      Program::kKavendor, std::vector<std::string_view>(argv + 1, argv + argc));
  switch (line.action) {
    case Action::kMenu:
      break;
    case Action::kStdout:
    case Action::kCheck:
    case Action::kInPlace:
      return RunFormatter(line.action, line.options);
    default:
      return AnswerCommandLine(Program::kKavendor, line);
  }
  crt::Init();
  Format_Start();
  static Woerterbuch Wb(kKavendorMaximum);
  static Einstellungen Einst;
  Programmstart(Einst, Wb);
  const Menuekontext kontext{Einst, Wb, kKavendorTexte};
  for (;;) {
    Einst.Dir = dos::GetDir();
    Menue(kontext);
    Stapellauf(Einst, Wb);
  }
}
