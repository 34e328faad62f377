#include "settings/exclude_glob.h"

#include <fnmatch.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "text/split_text.h"

namespace settings {
namespace {

constexpr std::string_view kAnyNames = "**";

bool NamesMatch(std::span<const std::string> glob, std::span<const std::string> names) {
  if (glob.empty()) return names.empty();
  if (glob.front() == kAnyNames) {
    for (std::size_t skipped = 0; skipped <= names.size(); ++skipped) {
      if (NamesMatch(glob.subspan(1), names.subspan(skipped))) return true;
    }
    return false;
  }
  return !names.empty() &&
         ::fnmatch(glob.front().c_str(), names.front().c_str(), FNM_CASEFOLD) == 0 &&
         NamesMatch(glob.subspan(1), names.subspan(1));
}

// The glob's names, a run of `**` as one (each would try every split).
std::vector<std::string> GlobNames(std::string_view glob) {
  std::vector<std::string> names = NonEmptyParts(glob, '/');
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return a == kAnyNames && b == kAnyNames;
                          }),
              names.end());
  return names;
}

}  // namespace

bool GlobMatches(std::string_view glob, std::string_view path, bool is_directory) {
  if (glob.ends_with('/') && !is_directory) return false;
  return NamesMatch(GlobNames(glob), NonEmptyParts(path, '/'));
}

bool IsExcluded(const FileSettings& settings, std::string_view real_path,
                bool is_directory) {
  std::string base = settings.directory;
  if (!base.ends_with('/')) base += '/';
  if (!real_path.starts_with(base)) return false;
  const std::string_view relative = real_path.substr(base.size());
  return std::any_of(settings.given.values.exclude.begin(),
                     settings.given.values.exclude.end(),
                     [&](const std::string& glob) {
                       return GlobMatches(glob, relative, is_directory);
                     });
}

}  // namespace settings
