/*
 * Finds settings that do not go with the chosen style and words the line that refuses them.
 * StyleConflictOf looks at the command line alone; ClassicStageRefusal looks at the merged
 * settings of one file and needs their origins to say what to change. The helpers go through the
 * setting list and judge a setting by its rules field, so the checks need no list of their own. An
 * empty result means nothing to refuse.
 */
#include "settings/style_rules.h"

#include <type_traits>

namespace settings {

namespace {

constexpr std::size_t kStyle = SettingIndex("style");

// The option of the first setting of rules that given gives with a value
// that does something (a stage of the classic rules: on).
std::string_view FirstGiven(const GivenSettings& given, Rules rules) {
  std::string_view found;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    // The style is passed over because it is what the others are measured against: it counts as a
    // structured setting itself, so --style=classic would otherwise clash with itself. The first
    // match is the first in the setting list, not on the command line.
    if (!found.empty() || setting.rules != rules || index == kStyle ||
        !given.Given(index)) {
      return;
    }
    // Decided at compile time, since the settings have values of different types and not each of
    // them can stand as a condition.
    if constexpr (std::is_same_v<
                      typename std::remove_cvref_t<decltype(setting)>::Value,
                      bool>) {
      if (!setting.Of(given.values)) return;  // --no-compact asks for nothing
    }
    found = setting.option;
  });
  return found;
}

// The classic rules' stage that in_force turns on: its index, or none.
std::size_t StageOn(const GivenSettings& in_force) {
  // One past the last index, so it can stand for "none".
  std::size_t stage = kSettingCount;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if constexpr (std::is_same_v<
                      typename std::remove_cvref_t<decltype(setting)>::Value,
                      bool>) {
      if (stage == kSettingCount && setting.rules == Rules::kClassic &&
          setting.Of(in_force.values)) {
        stage = index;
      }
    }
  });
  return stage;
}

std::string StyleGivenBy(const Origin& origin) {
  switch (origin.place) {
    case Origin::Place::kDefault:
      return "the default";
    case Origin::Place::kSettingsFile:
      // The fixed text holds because the one caller has already made sure that the style is
      // structured.
      return "style = \"structured\" in " + origin.file;
    case Origin::Place::kCommandLine:
      return "--style=structured";
  }
  return "";
}

}  // namespace

std::string StyleConflictOf(const GivenSettings& command_line) {
  const auto style = ValueGiven<kStyle>(command_line);
  // Without --style there is nothing to compare with yet: the style may come from a settings file,
  // and ClassicStageRefusal judges the result.
  if (!style) return "";
  if (*style == Style::kClassic) {
    const std::string_view option =
        FirstGiven(command_line, Rules::kStructured);
    if (option.empty()) return "";
    return std::string(option) +
           " is the structured style's and has no effect with "
           "--style=classic";
  }
  const std::string_view option = FirstGiven(command_line, Rules::kClassic);
  if (option.empty()) return "";
  return std::string(option) +
         " is a stage of the classic rules, not of --style=structured";
}

std::string ClassicStageRefusal(const GivenSettings& in_force) {
  if (in_force.values.style != Style::kStructured) return "";
  const std::size_t stage = StageOn(in_force);
  if (stage == kSettingCount) return "";
  std::string_view key;
  std::string_view option;
  // A setting's type depends on its place in the list, so one known by a run-time index is reached
  // by going through them all.
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if (index == stage) {
      key = setting.key;
      option = setting.option;
    }
  });
  const Origin& stage_origin = in_force.origins[stage];
  const Origin& style_origin = in_force.origins[kStyle];
  const bool in_file = stage_origin.place == Origin::Place::kSettingsFile;
  // From a file this reads "/p/kavendor.toml: compact = true", from the command line "--compact".
  const std::string subject =
      in_file ? stage_origin.file + ": " + std::string(key) + " = true"
              : std::string(option);
  std::string way_out;
  if (style_origin.place == Origin::Place::kCommandLine) {
    // The style was asked for on the command line, so the advice is to keep it and turn the stage
    // off: "--compact" loses its two dashes and becomes "--no-compact".
    way_out = "give --no-" + std::string(option.substr(2)) + " with it";
  } else if (in_file) {
    way_out = "add style = \"classic\" there, or give --style=classic";
  } else {
    way_out = "give --style=classic with it";
  }
  return subject +
         " is a stage of the classic rules, which the structured style (" +
         StyleGivenBy(style_origin) + ") has not: " + way_out;
}

// Unlike FirstGiven, this counts --style too and does not ask whether a value does anything.
std::string_view StructuredOptionGiven(const GivenSettings& command_line) {
  std::string_view found;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if (found.empty() && setting.rules == Rules::kStructured &&
        command_line.Given(index)) {
      found = setting.option;
    }
  });
  return found;
}

}  // namespace settings
