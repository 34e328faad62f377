/*
 * Reads the settings' command-line options and writes their usage text. ReadSettingsOption offers
 * an argument to each setting through ValueOf, and to ReadConfigOption if no setting takes it. The
 * return value tells whether the argument was recognised, refusal whether it was accepted, so a
 * caller has to look at both. Options build up in one SettingsOptions over all arguments, which is
 * how a repeated option with another value is noticed.
 */
#include "settings/settings_options.h"

#include <type_traits>
#include <utility>

namespace settings {

namespace {

// Whether arg is option=TEXT; text then holds TEXT.
bool TakeValue(std::string_view arg, std::string_view option,
               std::string_view& text) {
  // The size is tested first, so that the index is within arg. For "--config", "--config=a" gives
  // "a", "--config=" gives an empty text and still returns true, and a bare "--config" is no
  // match.
  if (arg.size() <= option.size() || arg[option.size()] != '=' ||
      !arg.starts_with(option)) {
    return false;
  }
  text = arg.substr(option.size() + 1);
  return true;
}

std::string GivenTwice(std::string_view option, std::string_view arg) {
  return std::string(option) +
         " given twice with different values: " + std::string(arg);
}

// Whether arg is an option of setting; value then holds what it gives, or
// refusal why it gives nothing.
template <typename S>
bool ValueOf(const S& setting, std::string_view arg, typename S::Value& value,
             std::string& refusal) {
  using Kind = typename S::KindOf;
  // A setting without an option cannot be given on the command line; leaving here also keeps
  // substr(2) below within the string.
  if (setting.option.empty()) return false;
  if constexpr (Kind::kSwitch) {
    const std::string off = "--no-" + std::string(setting.option.substr(2));
    // A switch takes no value: "--compact" gives true, "--no-compact" false, and "--compact=1"
    // matches neither.
    if (arg != setting.option && arg != off) return false;
    value = arg == setting.option;
    return true;
  } else if constexpr (requires(std::string & into) {
                         Kind::FromText(arg, arg, arg, value, into);
                       }) {
    std::string_view text;
    if (!TakeValue(arg, setting.option, text)) return false;
    // A text that does not parse leaves its reason in refusal, yet the argument still counts as
    // recognised, so it is not reported as an unknown option.
    Kind::FromText(setting.option, arg, text, value, refusal);
    return true;
  } else {
    // A kind that is no switch and has no fitting FromText has no form on the command line.
    return false;
  }
}

bool ReadConfigOption(std::string_view arg, SettingsOptions& options,
                      std::string& refusal) {
  // Stands for --no-config until the argument turns out to be --config=FILE.
  SettingsSource source = SettingsSource::kNone;
  std::string_view file;
  if (TakeValue(arg, "--config", file)) {
    if (file.empty()) {
      refusal = "--config needs a value";
      return true;
    }
    source = SettingsSource::kOneFile;
  } else if (arg != "--no-config") {
    return false;
  }
  // Either value would be a guess.
  if (options.source != SettingsSource::kNearest &&
      (options.source != source || options.config_file != file)) {
    // A source other than kNearest means that one was chosen before. "--config=a" twice passes, as
    // does "--no-config" twice, both with an empty file; "--no-config" followed by "--config=a" is
    // refused.
    refusal = GivenTwice("--config", arg);
    return true;
  }
  options.source = source;
  options.config_file = std::string(file);
  return true;
}

}  // namespace

bool ReadSettingsOption(std::string_view arg, SettingsOptions& options,
                        std::string& refusal) {
  // Callers may reuse the string, and a refusal left from an earlier argument would stop this one
  // from being stored.
  refusal.clear();
  bool read = false;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    // ForEachSetting goes on to the end of the list, so the settings after the match are passed
    // over here.
    if (read) return;
    typename std::remove_cvref_t<decltype(setting)>::Value value{};
    read = ValueOf(setting, arg, value, refusal);
    // A refused value is not stored: options stay as they were before this argument.
    if (!read || !refusal.empty()) return;
    GivenSettings& given = options.given;
    // The two forms of a switch are one setting, so "--indent --no-indent" is refused, while
    // "--case=G --case=G" passes and stores the same value again.
    if (given.Given(index) && setting.Of(given.values) != value) {
      // Either value would be a guess.
      refusal = GivenTwice(setting.option, arg);
      return;
    }
    setting.Of(given.values) = std::move(value);
    // The origin goes with the value because ClassicStageRefusal words its line by where a setting
    // came from.
    given.origins[index] = {Origin::Place::kCommandLine, ""};
  });
  // The config options are tried only if no setting took the argument, so a setting's refusal is
  // not overwritten.
  return read || ReadConfigOption(arg, options, refusal);
}

// The two texts are written out separately, so a change to an option that both name has to be made
// in both.
std::string SettingsUsage(bool structured_style) {
  if (!structured_style) {
    return "SETTINGS (the nearest kavendor.toml gives the defaults):\n"
           "  --case=N|G|K|U         first letter upper, upper, lower, "
           "unchanged\n"
           "                         (default U)\n"
           "  --indent, --no-indent  re-indent by block nesting (default "
           "on)\n"
           "  --compact, --no-compact      squeeze out unneeded blanks\n"
           "  --umlauts, --no-umlauts      convert the CPC umlaut "
           "substitutes\n"
           "  --keys=FILE            the keyword file, never written back\n"
           "  --config=FILE, --no-config   the settings file for every "
           "file,\n"
           "                         or none\n";
  }
  return "SETTINGS (the nearest kavendor.toml gives the defaults):\n"
         "  --style=structured|classic   the structured style (default), or\n"
         "                         the classic rules of the menu's runs\n"
         "  --case=N|G|K|U         first letter upper, upper, lower, "
         "unchanged\n"
         "                         (default U; structured: reserved words)\n"
         "  --indent, --no-indent  re-indent (default on); structured\n"
         "                         --no-indent changes the case alone\n"
         "  --respell=reserved|all         structured: the words --case and\n"
         "                         the keyword file spell (default "
         "reserved)\n"
         "  --indent-width=auto|1..8       structured: the blanks of a level\n"
         "  --begin=auto|aligned|indented  structured: a begin under its\n"
         "                         statement, or one level in\n"
         "  --indent-with=auto|spaces|tabs structured: blanks or tabs\n"
         "  --compact, --no-compact      classic: squeeze out unneeded "
         "blanks\n"
         "  --umlauts, --no-umlauts      classic: convert the CPC umlaut\n"
         "                         substitutes\n"
         "  --keys=FILE            the keyword file, never written back\n"
         "  --config=FILE, --no-config   the settings file for every file,\n"
         "                         or none\n"
         "  (structured: no effect with --style=classic, auto: as the file\n"
         "  has it; classic: refused with the structured style)\n";
}

}  // namespace settings
