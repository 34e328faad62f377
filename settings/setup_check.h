// What keeps formatting from starting, told before any file is read, the
// same for every run and for the language server: a settings file named
// for every file (--config) that is bad, and a keyword file named for
// every file (--keys) that cannot be loaded.
#pragma once

#include <string>
#include <string_view>

#include "settings/given_settings.h"
#include "settings/keyword_files.h"
#include "settings/settings_lookup.h"

namespace settings {

// The report, a line each ("PROGRAM: ..."), and the status to end with;
// status 0: nothing keeps it from starting.
struct SetupFailure {
  std::string report;
  int status = 0;
};

// The settings files that lookup has read so far and found bad, one line
// each with status 2; else the failure of the keyword file that
// command_line names, if it does, with the status of its failure.
SetupFailure CheckSetup(std::string_view program, const SettingsLookup& lookup,
                        KeywordFiles& keywords,
                        const GivenSettings& command_line);

}  // namespace settings
