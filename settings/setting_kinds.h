// The kinds of value a setting takes: on or off, the case mode, a keyword
// file, a list of globs, a number in a range or auto, one of a few named
// values.  A kind reads its values from the command line and from a
// settings file, and writes them as a settings file holds them; each
// setting of settings/setting_list.h is of one kind.
//
// A kind has:
//   using Value = ...;                     the type of its values
//   static constexpr bool kSwitch;         --NAME and --no-NAME, or --NAME=TEXT
//   static bool FromText(option, arg, text, into, refusal)
//       the value of --NAME=TEXT (arg is the whole argument); false with
//       the line that refuses it in refusal.  A kind that is no switch and
//       has none takes no option: a settings file's only.
//   static std::optional<Problem> Read(value, key, directory, into)
//       the value a settings file in directory (a real path) gives key
//   static std::optional<std::string> Written(value)
//       the value as TOML writes it; none where TOML cannot hold it, empty
//       where there is no value to write
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/settings.h"

namespace settings {

// A value of a settings file, as a kind reads it: one of the TOML types
// the settings take (std::monostate for any other), on its line of the
// file; an array's elements each on their own line.
struct FileValue {
  std::variant<std::monostate, bool, std::int64_t, std::string,
               std::vector<FileValue>>
      value;
  int line = 0;
};

// What is wrong with a value of a settings file, and the line it stands on
// where that is not the line of its key (an element of a list); 0: that.
struct Problem {
  std::string what;
  int line = 0;
};

// text in double quotes as TOML reads it back, or none where TOML cannot
// hold it (bytes that are not UTF-8).
std::optional<std::string> TomlString(std::string_view text);

// On or off: --NAME and --no-NAME; true or false.
struct Switch {
  using Value = bool;
  static constexpr bool kSwitch = true;
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key,
                                     const std::string& directory, bool& into);
  static std::optional<std::string> Written(bool value);
};

// The case mode: --case=N, G, K or U, in either case of letter; "U", "N",
// "G" or "K" in upper case.
struct CaseLetter {
  using Value = engine::CaseMode;
  static constexpr bool kSwitch = false;
  static bool FromText(std::string_view option, std::string_view arg,
                       std::string_view text, engine::CaseMode& into,
                       std::string& refusal);
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key,
                                     const std::string& directory,
                                     engine::CaseMode& into);
  static std::optional<std::string> Written(engine::CaseMode value);
};

// A keyword file: on the command line as it names it (a DOS path from the
// current directory); in a settings file relative to the file's directory,
// joined to it, or as it is where it is absolute.  Empty: none.  It is
// written as an absolute path, so that it names the same file wherever the
// settings file that holds it lies.
struct KeywordFile {
  using Value = std::string;
  static constexpr bool kSwitch = false;
  static bool FromText(std::string_view option, std::string_view arg,
                       std::string_view text, std::string& into,
                       std::string& refusal);
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key,
                                     const std::string& directory,
                                     std::string& into);
  static std::optional<std::string> Written(const std::string& value);
};

// The globs of a walk's exclude list (settings/exclude_glob.h), relative to
// the settings file's directory; a settings file's only.
struct GlobList {
  using Value = std::vector<std::string>;
  static constexpr bool kSwitch = false;
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key,
                                     const std::string& directory, Value& into);
  static std::optional<std::string> Written(const Value& value);
};

// A whole number from kLeast to kMost: --NAME=N; N.
template <int kLeast, int kMost>
struct Number {
  using Value = int;
  static constexpr bool kSwitch = false;
  static bool FromText(std::string_view option, std::string_view arg,
                       std::string_view text, int& into, std::string& refusal) {
    int number = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() ||
        text.empty() || number < kLeast || number > kMost) {
      refusal = std::string(option) + " takes " + Described() + ": " +
                std::string(arg);
      return false;
    }
    into = number;
    return true;
  }
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key, const std::string&,
                                     int& into) {
    const auto* number = std::get_if<std::int64_t>(&value.value);
    if (number == nullptr || *number < kLeast || *number > kMost) {
      return Problem{std::string(key) + " must be " + Described()};
    }
    into = static_cast<int>(*number);
    return std::nullopt;
  }
  static std::optional<std::string> Written(int value) {
    return std::to_string(value);
  }

  // "a number from 1 to 8", as the refusals say.
  static std::string Described() {
    return "a number from " + std::to_string(kLeast) + " to " +
           std::to_string(kMost);
  }
};

// The values of Kind, or auto, which leaves the value to what the source
// itself shows: --NAME=auto; "auto".  Auto is the Value{} of Kind, which
// must be none of Kind's own values (Number<1, 8>: 0).
template <typename Kind>
struct OrAuto {
  using Value = typename Kind::Value;
  static constexpr bool kSwitch = false;
  static bool FromText(std::string_view option, std::string_view arg,
                       std::string_view text, Value& into,
                       std::string& refusal) {
    if (text == "auto") {
      into = Value{};
      return true;
    }
    if (Kind::FromText(option, arg, text, into, refusal)) return true;
    refusal = std::string(option) + " takes auto or " + Kind::Described() +
              ": " + std::string(arg);
    return false;
  }
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key,
                                     const std::string& directory,
                                     Value& into) {
    const auto* text = std::get_if<std::string>(&value.value);
    if (text != nullptr && *text == "auto") {
      into = Value{};
      return std::nullopt;
    }
    if (text == nullptr &&
        !Kind::Read(value, key, directory, into).has_value()) {
      return std::nullopt;  // one of Kind's values
    }
    return Problem{std::string(key) + " must be \"auto\" or " +
                   Kind::Described()};
  }
  static std::optional<std::string> Written(Value value) {
    return value == Value{} ? std::optional<std::string>("\"auto\"")
                            : Kind::Written(value);
  }
};

// One of a few named values: --NAME=WORD; "WORD".  Names holds them:
//   using Value = ...;  (an enum)
//   static constexpr std::array<std::pair<std::string_view, Value>, N> kNames;
template <typename Names>
struct Choice {
  using Value = typename Names::Value;
  static constexpr bool kSwitch = false;
  static bool FromText(std::string_view option, std::string_view arg,
                       std::string_view text, Value& into,
                       std::string& refusal) {
    if (Find(text, into)) return true;
    refusal =
        std::string(option) + " takes " + List(false) + ": " + std::string(arg);
    return false;
  }
  static std::optional<Problem> Read(const FileValue& value,
                                     std::string_view key, const std::string&,
                                     Value& into) {
    const auto* text = std::get_if<std::string>(&value.value);
    if (text != nullptr && Find(*text, into)) return std::nullopt;
    return Problem{std::string(key) + " must be " + List(true)};
  }
  static std::optional<std::string> Written(Value value) {
    for (const auto& [name, named] : Names::kNames) {
      if (named == value) return "\"" + std::string(name) + "\"";
    }
    return std::nullopt;
  }

 private:
  static bool Find(std::string_view text, Value& into) {
    for (const auto& [name, named] : Names::kNames) {
      if (name == text) {
        into = named;
        return true;
      }
    }
    return false;
  }
  // "a, b or c", the names in quotes where quoted.
  static std::string List(bool quoted) {
    std::string list;
    const std::size_t count = Names::kNames.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) list += i + 1 == count ? " or " : ", ";
      const std::string name(Names::kNames[i].first);
      list += quoted ? "\"" + name + "\"" : name;
    }
    return list;
  }
};

}  // namespace settings
