/*
 * Writes the settings out one line at a time: each kind turns its value into TOML text, and a
 * trailing comment names the value's origin. A value that its kind cannot write does not stop the
 * walk; its key is kept beside the text, so a caller has to look at unwritable before using text.
 */
#include "settings/config_text.h"

#include <optional>
#include <type_traits>

#include "text/utf8.h"

namespace settings {

namespace {

// text for a comment of a TOML file: control bytes, and bytes of a text
// that is not UTF-8, as escapes.
std::string CommentText(std::string_view text) {
  utf8::Validator utf8;
  utf8.Feed(text);
  // A newline in a file name would end the comment and leave the rest to be read as TOML; as \x0A
  // it stays on the line. Bytes from 0x80 up are kept only if the whole text is UTF-8.
  const bool keep_high = utf8.Valid();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string comment;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u < 0x7F) || (u >= 0x80 && keep_high)) {
      comment += c;
    } else {
      comment += "\\x";
      comment += kHex[u >> 4];
      comment += kHex[u & 15];
    }
  }
  return comment;
}

std::string OriginText(const Origin& origin) {
  switch (origin.place) {
    case Origin::Place::kDefault:
      return "default";
    case Origin::Place::kSettingsFile:
      return CommentText(origin.file);
    case Origin::Place::kCommandLine:
      return "command line";
  }
  return "";
}

}  // namespace

ConfigText ConfigTextOf(const GivenSettings& settings) {
  ConfigText config;
  ForEachSetting([&](const auto& setting, std::size_t index) {
    using Kind = typename std::remove_cvref_t<decltype(setting)>::KindOf;
    const std::optional<std::string> value =
        Kind::Written(setting.Of(settings.values));
    // The first such key is kept; later ones do not replace it.
    if (!value && config.unwritable.empty()) {
      config.unwritable = std::string(setting.key);
    }
    const std::string line =
        value && value->empty()
            ? "# " + std::string(setting.key) + ": none"
            : std::string(setting.key) + " = " + value.value_or("");
    config.text += line + "  # " + OriginText(settings.origins[index]) + "\n";
  });
  return config;
}

}  // namespace settings
