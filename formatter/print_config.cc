/*
 * Looks up the settings file that governs one path, joins its settings with those given in the
 * options, fills in the keyword file and writes the result to standard output. Each step works on
 * what the one before it gave, and nothing goes to standard output until the whole text is built,
 * so a refusal leaves it empty.
 */
#include "formatter/print_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "settings/config_text.h"
#include "settings/keyword_files.h"
#include "settings/settings_lookup.h"

namespace formatter {

namespace {

constexpr const char* kProgram = "kavendor";

int Refuse(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
  return 2;
}

}  // namespace

int PrintConfig(const Options& options) {
  runtime::UseOneLineReports(kProgram);
  settings::SettingsLookup lookup =
      settings::SettingsLookup::Of(options.settings);
  const std::string& target = options.print_config_for;
  struct stat st;
  // An empty target is taken as a directory without asking the system, and looked up as ".". A
  // path that stat cannot find goes to ForFile, like an ordinary file.
  const bool directory = target.empty() || (::stat(target.c_str(), &st) == 0 &&
                                            S_ISDIR(st.st_mode));
  const settings::SettingsFileResult governing =
      directory ? lookup.ForDirectory(target.empty() ? "." : target)
                : lookup.ForFile(target);
  if (!governing.error.empty()) return Refuse(governing.error);
  settings::GivenSettings in_force = settings::SettingsFor(
      governing.settings != nullptr ? &governing.settings->given : nullptr,
      options.settings.given);
  // The keyword file the formatter takes, where none is named: the one the
  // start-up's search finds.
  settings::KeywordFiles keywords(options.dictionary_capacity);
  in_force.values.keys_file = keywords.For(in_force.values.keys_file).file;
  const settings::ConfigText config = settings::ConfigTextOf(in_force);
  if (!config.unwritable.empty()) {
    return Refuse("--print-config: the value of " + config.unwritable +
                  " is not UTF-8, which a settings file cannot hold");
  }
  // fwrite may leave the text in stdio's buffer, so only the flush shows whether the write went
  // through; without it a full disk could still end in status 0.
  if (runtime::ClosedAtStart(STDOUT_FILENO) ||
      std::fwrite(config.text.data(), 1, config.text.size(), stdout) !=
          config.text.size() ||
      std::fflush(stdout) != 0) {
    const runtime::Status lost =
        runtime::Status(runtime::kDiskWrite, runtime::steps::kTranslateLine)
            .About("standard output", {});
    std::fputs(runtime::ReportOf(lost).c_str(), stderr);
    return lost.code();
  }
  return 0;
}

}  // namespace formatter
