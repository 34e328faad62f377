#include "formatter/options.h"

namespace formatter {

Settings SettingsOf(const GivenSettings& given,
                    const settings::FileSettings* file) {
  // The formatter keeps identifiers as they are by default: a case mode
  // that renames TForm to Tform changes exported and published names.
  Settings settings;
  settings.case_mode = CaseMode::kUnchanged;
  if (file != nullptr) {
    settings.case_mode = file->case_mode.value_or(settings.case_mode);
    settings.indent = file->indent.value_or(settings.indent);
    settings.compact = file->compact.value_or(settings.compact);
    settings.convert_umlauts = file->umlauts.value_or(settings.convert_umlauts);
  }
  settings.case_mode = given.case_mode.value_or(settings.case_mode);
  settings.indent = given.indent.value_or(settings.indent);
  settings.compact = given.compact.value_or(settings.compact);
  settings.convert_umlauts = given.umlauts.value_or(settings.convert_umlauts);
  return settings;
}

settings::SettingsLookup SettingsLookupOf(const Options& options) {
  switch (options.settings_source) {
    case SettingsSource::kOneFile:
      return settings::SettingsLookup::OneFile(options.settings_file);
    case SettingsSource::kNone:
      return settings::SettingsLookup::NoFile();
    case SettingsSource::kNearest:
      break;
  }
  return settings::SettingsLookup();
}

}  // namespace formatter
