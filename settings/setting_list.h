// Every setting that the command line and a settings file give, once: its
// key in kavendor.toml, its option, the kind of its values and the field
// that holds them.  A new setting is one line of kSettings, its field in
// Settings (engine/settings.h) where the pass reads it, or in SettingValues
// where the formatter does: the settings file, the options, the merge and
// --print-config take it from there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/settings.h"
#include "settings/setting_kinds.h"

namespace settings {

// What a file is formatted with: the pass's settings, the keyword file and
// what a walk leaves out.
struct SettingValues : Settings {
  std::string keys_file;  // empty: the one the start-up's search finds
  std::vector<std::string> exclude;
  bool respect_gitignore = true;  // a walk passes over what git ignores
};

// A setting of the kind Kind, held in the field kField of SettingValues
// (or of the Settings it is).
template <typename Kind, auto kField>
struct Setting {
  using KindOf = Kind;
  using Value = typename Kind::Value;
  std::string_view key;     // in a settings file
  std::string_view option;  // "--NAME"; empty where there is none

  static Value& Of(SettingValues& values) { return values.*kField; }
  static const Value& Of(const SettingValues& values) {
    return values.*kField;
  }
};

// In the order --print-config writes them.
inline constexpr std::tuple kSettings{
    Setting<CaseLetter, &Settings::case_mode>{"case", "--case"},
    Setting<Switch, &Settings::indent>{"indent", "--indent"},
    Setting<Switch, &Settings::compact>{"compact", "--compact"},
    Setting<Switch, &Settings::convert_umlauts>{"umlauts", "--umlauts"},
    Setting<KeywordFile, &SettingValues::keys_file>{"keys", "--keys"},
    Setting<GlobList, &SettingValues::exclude>{"exclude", ""},
    // Its option is kavendor's --no-ignore, since only a walk heeds it.
    Setting<Switch, &SettingValues::respect_gitignore>{"respect_gitignore",
                                                       ""},
};

inline constexpr std::size_t kSettingCount =
    std::tuple_size_v<std::remove_const_t<decltype(kSettings)>>;

// Calls f(setting, index) for each setting in turn.
template <typename F>
constexpr void ForEachSetting(F&& f) {
  std::apply(
      [&f](const auto&... setting) {
        std::size_t index = 0;
        (f(setting, index++), ...);
      },
      kSettings);
}

// The index of the setting of a key; a key of none does not compile.
consteval std::size_t SettingIndex(std::string_view key) {
  std::size_t found = kSettingCount;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if (setting.key == key) found = index;
  });
  if (found == kSettingCount) throw "no setting of this key";
  return found;
}

}  // namespace settings
