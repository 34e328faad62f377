#include "settings/given_settings.h"

namespace settings {

GivenSettings BuiltInDefaults() {
  GivenSettings defaults;
  // The formatter keeps identifiers as they are by default: a case mode
  // that renames TForm to Tform changes exported and published names.
  defaults.values.case_mode = engine::CaseMode::kUnchanged;
  return defaults;
}

void Merge(GivenSettings& under, const GivenSettings& over) {
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if (!over.Given(index)) return;
    setting.Of(under.values) = setting.Of(over.values);
    under.origins[index] = over.origins[index];
  });
}

GivenSettings SettingsFor(const GivenSettings* settings_file,
                          const GivenSettings& command_line) {
  GivenSettings settings = BuiltInDefaults();
  if (settings_file != nullptr) Merge(settings, *settings_file);
  Merge(settings, command_line);
  return settings;
}

}  // namespace settings
