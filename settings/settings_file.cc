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

#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace settings {
namespace {

constexpr std::size_t kLargestFile = std::size_t{1} << 20;

// A TOML value as the kinds of the settings read it.
FileValue ValueOf(const toml::node& node) {
  FileValue value;
  value.line = static_cast<int>(node.source().begin.line);
  if (const auto* b = node.as_boolean()) {
    value.value = b->get();
  } else if (const auto* i = node.as_integer()) {
    value.value = i->get();
  } else if (const auto* text = node.as_string()) {
    value.value = text->get();
  } else if (const auto* array = node.as_array()) {
    std::vector<FileValue> elements;
    for (const toml::node& element : *array) {
      elements.push_back(ValueOf(element));
    }
    value.value = std::move(elements);
  }
  return value;
}

// What is wrong with the value of the setting key, on its line; nothing
// where the setting takes it.
std::optional<Problem> Give(const toml::key& key, const toml::node& node,
                            FileSettings& settings) {
  std::optional<Problem> problem =
      Problem{"unknown setting \"" + std::string(key.str()) + "\""};
  ForEachSetting([&](const auto& setting, std::size_t index) {
    if (setting.key != key.str()) return;
    using Kind = typename std::remove_cvref_t<decltype(setting)>::KindOf;
    problem = Kind::Read(ValueOf(node), setting.key, settings.directory,
                         setting.Of(settings.given.values));
    settings.given.origins[index] = {Origin::Place::kSettingsFile,
                                     settings.path};
  });
  if (problem && problem->line == 0) {
    problem->line = static_cast<int>(key.source().begin.line);
  }
  return problem;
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
    std::optional<Problem> problem = Give(key, value, settings);
    // The table holds its keys sorted, not in the order of the text.
    if (problem && (!first || problem->line < first->line)) {
      first = std::move(problem);
    }
  }
  SettingsFileResult result;
  if (first) {
    result.error =
        Error(settings.path + ":" + std::to_string(first->line), first->what);
  } else {
    result.settings = std::make_shared<const FileSettings>(std::move(settings));
  }
  return result;
}

std::string CannotRead(const std::string& path, int error) {
  return Error(path, std::string("cannot read: ") + std::strerror(error));
}

// Where the link at path leads; empty where path is no link.
std::string LinkTarget(const std::string& path) {
  std::array<char, PATH_MAX> target;
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : "";
}

// The whole file, or why it cannot be had.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int open_error = errno;
    const std::string target = LinkTarget(path);
    error = open_error == ENOENT && !target.empty()
                ? Error(path, "cannot read: it is a link to " + target +
                                  ", which is not there")
                : CannotRead(path, open_error);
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
