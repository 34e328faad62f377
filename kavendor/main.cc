// kavendor: the batch structurer.  Each run started from the menu rewrites
// every *.INC and *.PAS file of the current directory in place.  With
// arguments: the usage, the version, or the formatter mode.
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dictionary/dictionary.h"
#include "dos/files.h"
#include "engine/settings.h"
#include "kavendor/banner.h"
#include "kavendor/batch_run.h"
#include "kavendor/command_line.h"
#include "kavendor/formatter_mode.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "runtime/status.h"
#include "startup/console_defaults.h"
#include "startup/startup.h"
#include "ui/settings_menu.h"

int main(int argc, char** argv) {
  runtime::OpenClosedStandardStreams();
  runtime::ReportOutOfMemory();
  // Read before anything touches the terminal or the disk.
  const kavendor::CommandLine line = kavendor::ParseCommandLine(
      std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.answer != startup::Answer::kNone) {
    return kavendor::GiveAnswer(line);
  }
  if (line.action != kavendor::Action::kMenu) {
    return RunFormatter(line.action, line.options);
  }
  console::Init();
  StartConsoleDefaults();
  static Dictionary dictionary(kKavendorMaximum);
  static Settings settings;
  static MenuState menu;
  StartUp(menu.loaded, dictionary);
  const MenuContext context{settings, menu, dictionary, kKavendorTexts};
  for (;;) {
    menu.dir = dos::GetDir();
    RunMenu(context);
    runtime::Check(RunBatch(settings, dictionary, DefaultBatchOptions()));
  }
}
