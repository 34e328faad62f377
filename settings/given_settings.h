// The settings one place gives: the built-in defaults, a settings file or
// the command line.  Each setting is given there or not; where it is, its
// origin says which place gave it.  The settings a file is formatted with
// are the built-in defaults, under those of the settings file that governs
// it, under those of the command line: each one given taking the place of
// the one below.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "settings/setting_list.h"

namespace settings {

struct Origin {
  enum class Place {
    kDefault,       // the built-in default: given nowhere else
    kSettingsFile,  // file, as it was read
    kCommandLine,
  };
  Place place = Place::kDefault;
  std::string file;

  bool operator==(const Origin&) const = default;
};

struct GivenSettings {
  // The value of each setting given; a setting not given holds a value of
  // no account.
  SettingValues values;
  // By the index of the setting in kSettings; kDefault where not given
  // (in the built-in defaults: every setting).
  std::array<Origin, kSettingCount> origins;

  bool Given(std::size_t index) const {
    return origins[index].place != Origin::Place::kDefault;
  }
};

// The value given for the setting at kIndex (SettingIndex("case")), or
// none where it is not given.
template <std::size_t kIndex>
auto ValueGiven(const GivenSettings& given) {
  const auto& setting = std::get<kIndex>(kSettings);
  using Value = typename std::remove_cvref_t<decltype(setting)>::Value;
  return given.Given(kIndex) ? std::optional<Value>(setting.Of(given.values))
                             : std::nullopt;
}

// The built-in defaults: the pass's (engine/settings.h), but the case
// mode U, and no keyword file named.
GivenSettings BuiltInDefaults();

// under, each setting that over gives taken from over.
void Merge(GivenSettings& under, const GivenSettings& over);

// The settings a file is formatted with: the built-in defaults, under
// those of its settings file (null: none), under those of the command
// line.
GivenSettings SettingsFor(const GivenSettings* settings_file,
                          const GivenSettings& command_line);

}  // namespace settings
