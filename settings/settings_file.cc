// The only file that includes toml++, header-only and without exceptions, so
// that its templates are compiled once.
#include "settings/settings_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace settings {
namespace {

constexpr std::size_t kLargestFile = std::size_t{1} << 20;

// What is wrong with a setting, and the line it stands on where that is not
// the line of its key (an element of a list).
struct Problem {
  std::string what;
  std::optional<toml::source_position> at;
};

using Setter =
    std::function<std::optional<Problem>(const toml::node&, FileSettings&)>;

std::optional<Problem> SetCase(const toml::node& value, FileSettings& s) {
  const auto* text = value.as_string();
  const std::optional<CaseMode> mode =
      text != nullptr && text->get().size() == 1 ? CaseModeOfKey(text->get()[0])
                                                 : std::nullopt;
  if (!mode) {
    return Problem{"case must be \"U\", \"N\", \"G\" or \"K\"", std::nullopt};
  }
  s.case_mode = mode;
  return std::nullopt;
}

Setter FlagSetter(std::string_view name, std::optional<bool> FileSettings::*flag) {
  return [name, flag](const toml::node& value,
                      FileSettings& s) -> std::optional<Problem> {
    const auto* b = value.as_boolean();
    if (b == nullptr) {
      return Problem{std::string(name) + " must be true or false", std::nullopt};
    }
    s.*flag = b->get();
    return std::nullopt;
  };
}

std::optional<Problem> SetKeys(const toml::node& value, FileSettings& s) {
  const auto* text = value.as_string();
  if (text == nullptr || text->get().empty() ||
      text->get().find('\0') != std::string::npos) {
    return Problem{"keys must be a file name in quotes", std::nullopt};
  }
  s.keys_file = (std::filesystem::path(s.directory) / text->get()).string();
  return std::nullopt;
}

std::optional<Problem> SetExclude(const toml::node& value, FileSettings& s) {
  const auto* list = value.as_array();
  if (list == nullptr) {
    return Problem{"exclude must be a list of globs in quotes", std::nullopt};
  }
  for (const toml::node& element : *list) {
    const auto* glob = element.as_string();
    if (glob == nullptr || glob->get().empty()) {
      return Problem{"exclude must hold globs in quotes, none empty",
                     element.source().begin};
    }
    if (glob->get().front() == '/') {
      return Problem{"exclude glob \"" + glob->get() +
                         "\" must be relative to the settings file's directory",
                     element.source().begin};
    }
    s.exclude.push_back(glob->get());
  }
  return std::nullopt;
}

const Setter* SetterOf(std::string_view key) {
  static const std::array<std::pair<std::string_view, Setter>, 6> kSetters = {{
      {"case", SetCase},
      {"indent", FlagSetter("indent", &FileSettings::indent)},
      {"compact", FlagSetter("compact", &FileSettings::compact)},
      {"umlauts", FlagSetter("umlauts", &FileSettings::umlauts)},
      {"keys", SetKeys},
      {"exclude", SetExclude},
  }};
  for (const auto& [name, setter] : kSetters) {
    if (name == key) return &setter;
  }
  return nullptr;
}

bool Before(const toml::source_position& a, const toml::source_position& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// The error as one line: a control byte of the path or the message (toml++
// quotes the text it stopped at, a line end included) is written as an
// escape.
std::string OneLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      line += c;
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += "\\x";
      line += kHex[u >> 4];
      line += kHex[u & 15];
    }
  }
  return line;
}

std::string Error(const std::string& path, std::string_view what) {
  return OneLine(path + ": " + std::string(what));
}

std::string ErrorAt(const std::string& path, const toml::source_position& at,
                    std::string_view what) {
  return Error(path + ":" + std::to_string(at.line), what);
}

// The settings of a table that parsed; the first problem in the text, if
// any, as an error.
SettingsFileResult Apply(const toml::table& table, FileSettings settings) {
  std::optional<Problem> first;
  for (const auto& [key, value] : table) {
    const Setter* setter = SetterOf(key.str());
    std::optional<Problem> problem =
        setter != nullptr
            ? (*setter)(value, settings)
            : Problem{"unknown setting \"" + std::string(key.str()) + "\"",
                      std::nullopt};
    if (!problem) continue;
    if (!problem->at) problem->at = key.source().begin;
    // The table holds its keys sorted, not in the order of the text.
    if (!first || Before(*problem->at, *first->at)) first = std::move(problem);
  }
  SettingsFileResult result;
  if (first) {
    result.error = ErrorAt(settings.path, *first->at, first->what);
  } else {
    result.settings = std::make_shared<const FileSettings>(std::move(settings));
  }
  return result;
}

std::string CannotRead(const std::string& path, int error) {
  return Error(path, std::string("cannot read: ") + std::strerror(error));
}

// The whole file, or why it cannot be had.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = CannotRead(path, errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = Error(path, "not an ordinary file");
  } else if (static_cast<std::uint64_t>(st.st_size) > kLargestFile) {
    error = Error(path, "larger than 1 MiB");
  } else {
    std::array<char, 16384> buffer;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = CannotRead(path, errno);
      if (n <= 0) break;
      text.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return error.empty();
}

std::string RealDirectoryOf(const std::string& path, std::string& error) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  char real[PATH_MAX];
  if (::realpath(parent.empty() ? "." : parent.c_str(), real) == nullptr) {
    error = CannotRead(path, errno);
    return {};
  }
  return real;
}

}  // namespace

SettingsFileResult ParseSettings(std::string_view text, const std::string& path,
                                 const std::string& directory) {
  toml::parse_result parsed = toml::parse(text, std::string_view(path));
  if (!parsed) {
    SettingsFileResult result;
    result.error = ErrorAt(path, parsed.error().source().begin,
                           parsed.error().description());
    return result;
  }
  FileSettings settings;
  settings.path = path;
  settings.directory = directory;
  return Apply(parsed.table(), std::move(settings));
}

SettingsFileResult ReadSettingsFile(const std::string& path) {
  SettingsFileResult result;
  std::string text;
  if (!ReadWhole(path, text, result.error)) return result;
  const std::string directory = RealDirectoryOf(path, result.error);
  if (!result.error.empty()) return result;
  return ParseSettings(text, path, directory);
}

}  // namespace settings
