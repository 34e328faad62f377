// Splitting a text at a separator byte.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The parts of text between the separators, empty parts left out: the
// names of a path split at '/', the names of git's -z output at NUL.
inline std::vector<std::string> NonEmptyParts(std::string_view text,
                                              char separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t at = std::min(text.find(separator), text.size());
    if (at > 0) parts.emplace_back(text.substr(0, at));
    text.remove_prefix(std::min(at + 1, text.size()));
  }
  return parts;
}

}  // namespace text
