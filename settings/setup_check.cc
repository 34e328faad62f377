/*
 * Gathers what stops a run before it starts: the bad settings files that lookup has met so far, or
 * else a keyword file of the command line that fails to load.
 */
#include "settings/setup_check.h"

namespace settings {

SetupFailure CheckSetup(std::string_view program, const SettingsLookup& lookup,
                        KeywordFiles& keywords,
                        const GivenSettings& command_line) {
  SetupFailure failure;
  for (const std::string& bad : lookup.BadFiles()) {
    failure.report += std::string(program) + ": " + bad + "\n";
    failure.status = 2;
  }
  const auto keys = ValueGiven<SettingIndex("keys")>(command_line);
  // With a bad settings file the keyword file is not loaded, so status 2 stands.
  if (failure.status != 0 || !keys) return failure;
  const KeywordLookup loaded = keywords.For(*keys);
  if (!loaded.ok()) {
    failure.report = loaded.Report(program);
    failure.status = loaded.status.code();
  }
  return failure;
}

}  // namespace settings
