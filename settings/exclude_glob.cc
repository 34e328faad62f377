/*
 * Decides whether an entry of a walk is excluded, and checks globs beforehand for forms that
 * cannot match. The real path is cut down to its part below the settings directory, then glob and
 * path are split into names and compared pair by pair, with recursion where `**` may take several
 * names.
 */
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

bool NamesMatch(std::span<const std::string> glob,
                std::span<const std::string> names) {
  // A glob that is used up matches only if the path is too, so `old` does not match old/x.
  if (glob.empty()) return names.empty();
  if (glob.front() == kAnyNames) {
    for (std::size_t skipped = 0; skipped <= names.size(); ++skipped) {
      if (NamesMatch(glob.subspan(1), names.subspan(skipped))) return true;
    }
    return false;
  }
  return !names.empty() &&
         ::fnmatch(glob.front().c_str(), names.front().c_str(), FNM_CASEFOLD) ==
             0 &&
         NamesMatch(glob.subspan(1), names.subspan(1));
}

// The glob's names, a run of `**` as one (each would try every split).
std::vector<std::string> GlobNames(std::string_view glob) {
  std::vector<std::string> names = text::NonEmptyParts(glob, '/');
  // Only neighbours that are both ** are merged; a/a keeps its two names.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return a == kAnyNames && b == kAnyNames;
                          }),
              names.end());
  return names;
}

// Why a name of a glob could never match, or empty.
std::string NameProblem(std::string_view name) {
  if (name == "." || name == "..") {
    return "the paths below the settings file's directory hold no . or .. "
           "names";
  }
  // Steps over a backslash, leaving i on the character it makes plain. False if the name ends
  // there or another character follows.
  const auto plain = [&](std::size_t& i) {
    if (name[i] != '\\') return true;
    ++i;
    return i < name.size() &&
           std::string_view("*?[]").find(name[i]) != std::string_view::npos;
  };
  constexpr std::string_view kBackslash =
      "\\ makes only the next *, ?, [ or ] plain, and only / parts names";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!plain(i)) return std::string(kBackslash);
    if (name[i] != '[') continue;
    // A ] first in the set, or after its !, is one of the set.
    std::size_t j = i + 1;
    if (j < name.size() && (name[j] == '!' || name[j] == '^')) ++j;
    // In []a] this passes the ] at 1, so the set ends at the ] at 3.
    if (j < name.size() && name[j] == ']') ++j;
    for (; j < name.size() && name[j] != ']'; ++j) {
      if (!plain(j)) return std::string(kBackslash);
    }
    if (j >= name.size()) return "its [ is not closed by ]";
    // The outer loop goes on after the closing ].
    i = j;
  }
  return {};
}

}  // namespace

std::string GlobProblem(std::string_view glob) {
  for (const std::string& name : text::NonEmptyParts(glob, '/')) {
    std::string problem = NameProblem(name);
    if (!problem.empty()) return problem;
  }
  return {};
}

bool GlobMatches(std::string_view glob, std::string_view path,
                 bool is_directory) {
  // Tested before the split, which drops the empty part after the last / and with it this mark.
  if (glob.ends_with('/') && !is_directory) return false;
  return NamesMatch(GlobNames(glob), text::NonEmptyParts(path, '/'));
}

bool IsExcluded(const FileSettings& settings, std::string_view real_path,
                bool is_directory) {
  std::string base = settings.directory;
  // With the slash, /home/u/tree does not take in /home/u/treeold. The root already ends in one.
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
