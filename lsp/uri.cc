#include "lsp/uri.h"

#include <optional>

#include "lsp/ascii.h"

namespace lsp {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Empty when an escape is not two hex digits or stands for NUL, which no
// path can hold.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return {};
    const std::optional<int> high = HexDigit(s[i + 1]);
    const std::optional<int> low = HexDigit(s[i + 2]);
    if (!high || !low || (*high == 0 && *low == 0)) return {};
    out += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  return out;
}

}  // namespace

std::string PathOfFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (!StartsWithIgnoringCase(uri, kScheme)) return {};
  std::string_view rest = uri.substr(kScheme.size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == rest.npos) return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) return {};
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return {};
  return PercentDecoded(rest);
}

}  // namespace lsp
