// kavendor: the batch structurer.  Each run started from the menu rewrites
// every *.INC and *.PAS file of the current directory in place.  With
// arguments, or without a terminal: the usage, the version, the
// formatter, or its server of the editor protocol.
#include <unistd.h>

#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"
#include "dos/files.h"
#include "engine/settings.h"
#include "formatter/formatter.h"
#include "formatter/language_server.h"
#include "formatter/print_config.h"
#include "kavendor/banner.h"
#include "kavendor/batch_run.h"
#include "kavendor/command_line.h"
#include "kavendor/dictionary_capacity.h"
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
      std::vector<std::string_view>(argv + 1, argv + argc),
      isatty(STDIN_FILENO) != 0);
  if (line.answer != startup::Answer::kNone) {
    return kavendor::GiveAnswer(line);
  }
  if (line.action == kavendor::Action::kFormatter) {
    const formatter::RunEnd end = formatter::RunFormatter(line.options);
    runtime::Check(end.failure);
    return end.exit_status;
  }
  if (line.action == kavendor::Action::kLanguageServer) {
    return formatter::RunLanguageServer(line.options);
  }
  if (line.action == kavendor::Action::kPrintConfig) {
    return formatter::PrintConfig(line.options);
  }
  if (!startup::StartConsole("kavendor")) return startup::kUsageStatus;
  static dictionary::Dictionary dictionary(kavendor::kKavendorMaximum);
  static engine::Settings settings;
  static ui::MenuState menu;
  // Every failure comes back here, where it ends the program with its
  // report.
  runtime::Check(startup::StartUp(menu.loaded, dictionary));
  const ui::MenuContext context{settings, menu, dictionary,
                                kavendor::kKavendorTexts};
  for (;;) {
    menu.dir = dos::GetDir();
    runtime::Check(ui::RunMenu(context));
    runtime::Check(kavendor::RunBatch(settings, dictionary,
                                      kavendor::DefaultBatchOptions()));
  }
}
