// Every setting that the command line and a settings file give, once: its
// key in kavendor.toml, its option, the kind of its values and the field
// that holds them.  A new setting is one line of kSettings, its field in
// Settings (engine/settings.h) where the pass reads it, or in SettingValues
// where the formatter does: the settings file, the options, the merge and
// --print-config take it from there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/settings.h"
#include "settings/setting_kinds.h"
#include "structured/structured_style.h"

namespace settings {

// The rules the formatter formats with.  The menu's runs and morandex
// always take the classic ones.
enum class Style : std::uint8_t { kStructured, kClassic };

// The words the structured style spells by the case mode and the keyword
// file: its reserved words, or every word of the program text.
enum class Respell : std::uint8_t { kReserved, kAll };

struct StyleNames {
  using Value = Style;
  static constexpr std::array<std::pair<std::string_view, Style>, 2> kNames = {
      {{"structured", Style::kStructured}, {"classic", Style::kClassic}}};
};

struct RespellNames {
  using Value = Respell;
  static constexpr std::array<std::pair<std::string_view, Respell>, 2> kNames =
      {{{"reserved", Respell::kReserved}, {"all", Respell::kAll}}};
};

struct BeginNames {
  using Value = structured::BeginPlacement;
  static constexpr std::array<std::pair<std::string_view, Value>, 3> kNames = {
      {{"auto", Value::kAuto},
       {"aligned", Value::kAligned},
       {"indented", Value::kIndented}}};
};

struct IndentCharNames {
  using Value = structured::IndentChars;
  static constexpr std::array<std::pair<std::string_view, Value>, 3> kNames = {
      {{"auto", Value::kAuto},
       {"spaces", Value::kSpaces},
       {"tabs", Value::kTabs}}};
};

// What a file is formatted with: the pass's settings, the keyword file,
// what a walk leaves out, the style and the structured style's settings.
struct SettingValues : engine::Settings {
  std::string keys_file;  // empty: the one the start-up's search finds
  std::vector<std::string> exclude;
  bool respect_gitignore = true;  // a walk passes over what git ignores
  Style style = Style::kStructured;
  Respell respell = Respell::kReserved;
  int indent_width = 0;  // 0: auto, the source's own
  structured::BeginPlacement begin = structured::BeginPlacement::kAuto;
  structured::IndentChars indent_with = structured::IndentChars::kAuto;
};

// The rules a setting plays a part in.  The menu and morandex format with
// the classic rules only and take no setting of the structured style's.
enum class Rules : std::uint8_t {
  kEvery,    // every style's
  kClassic,  // a stage of the classic rules, which the structured style has not
  kStructured,  // the structured style's, and the choice of the style
};

// A setting of the kind Kind, held in the field kField of SettingValues
// (or of the Settings it is).
template <typename Kind, auto kField>
struct Setting {
  using KindOf = Kind;
  using Value = typename Kind::Value;
  std::string_view key;     // in a settings file
  std::string_view option;  // "--NAME"; empty where there is none
  Rules rules = Rules::kEvery;

  static Value& Of(SettingValues& values) { return values.*kField; }
  static const Value& Of(const SettingValues& values) { return values.*kField; }
};

// In the order --print-config writes them.
inline constexpr std::tuple kSettings{
    Setting<Choice<StyleNames>, &SettingValues::style>{"style", "--style",
                                                       Rules::kStructured},
    Setting<CaseLetter, &engine::Settings::case_mode>{"case", "--case"},
    Setting<Choice<RespellNames>, &SettingValues::respell>{
        "respell", "--respell", Rules::kStructured},
    Setting<Switch, &engine::Settings::indent>{"indent", "--indent"},
    Setting<OrAuto<Number<1, 8>>, &SettingValues::indent_width>{
        "indent_width", "--indent-width", Rules::kStructured},
    Setting<Choice<BeginNames>, &SettingValues::begin>{"begin", "--begin",
                                                       Rules::kStructured},
    Setting<Choice<IndentCharNames>, &SettingValues::indent_with>{
        "indent_with", "--indent-with", Rules::kStructured},
    Setting<Switch, &engine::Settings::compact>{"compact", "--compact",
                                                Rules::kClassic},
    Setting<Switch, &engine::Settings::convert_umlauts>{"umlauts", "--umlauts",
                                                        Rules::kClassic},
    Setting<KeywordFile, &SettingValues::keys_file>{"keys", "--keys"},
    Setting<GlobList, &SettingValues::exclude>{"exclude", ""},
    // Its option is kavendor's --no-ignore, since only a walk heeds it.
    Setting<Switch, &SettingValues::respect_gitignore>{"respect_gitignore", ""},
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
