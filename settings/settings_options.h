// The options of the settings, as every command line that formats takes
// them: an option for each setting of settings/setting_list.h (--case=,
// --indent and --no-indent, ..., --keys=), and the choice of the settings
// file (--config=FILE, --no-config).  Nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>

#include "settings/given_settings.h"

namespace settings {

// Which settings file governs a file.
enum class SettingsSource {
  kNearest,  // kavendor.toml or .kavendor.toml of its directory or above
  kOneFile,  // --config=FILE, for every file
  kNone,     // --no-config
};

struct SettingsOptions {
  // Each setting given, of origin the command line.
  GivenSettings given;
  SettingsSource source = SettingsSource::kNearest;
  std::string config_file;  // kOneFile: which
};

// Reads arg into options and returns true where it is an option of the
// settings; refusal is then the line that refuses it (a value that does not
// parse, the same option given before with another value), or empty.
// False for any other argument.
bool ReadSettingsOption(std::string_view arg, SettingsOptions& options,
                        std::string& refusal);

// The lines of a usage text that name these options, under the heading
// "SETTINGS"; the style and the structured style's settings only where
// structured_style (a program that formats with the classic rules alone
// takes none of them).
std::string SettingsUsage(bool structured_style);

}  // namespace settings
