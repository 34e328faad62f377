// Letter case of ASCII only, as the protocol's header names, URI schemes and
// host names compare.
#pragma once

#include <algorithm>
#include <string_view>

namespace lsp {

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// REQUIRES of each: lower is in lower case.
inline bool EqualsIgnoringCase(std::string_view s, std::string_view lower) {
  return s.size() == lower.size() &&
         std::equal(s.begin(), s.end(), lower.begin(),
                    [](char c, char l) { return LowerAscii(c) == l; });
}
inline bool StartsWithIgnoringCase(std::string_view s, std::string_view lower) {
  return s.size() >= lower.size() &&
         EqualsIgnoringCase(s.substr(0, lower.size()), lower);
}
inline bool EndsWithIgnoringCase(std::string_view s, std::string_view lower) {
  return s.size() >= lower.size() &&
         EqualsIgnoringCase(s.substr(s.size() - lower.size()), lower);
}

}  // namespace lsp
