#include "engine/reference/strings.h"

namespace reference {

void LowerInPlace(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
}

std::size_t Instr(std::string_view needle, std::string_view haystack,
                  std::size_t from) {
  if (needle.empty() || from < 1 || from > haystack.size()) return 0;
  const std::size_t p = haystack.find(needle, from - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

void Replace(std::string& source, std::string_view replacement,
             std::size_t position) {
  for (std::size_t k = 0;
       k < replacement.size() && position + k <= source.size(); ++k) {
    source[position - 1 + k] = replacement[k];
  }
}

std::string Rept(char ch, unsigned char count) {
  return std::string(count, ch);
}

text::Str80 Space(unsigned char count) { return text::Str80(Rept(' ', count)); }

}  // namespace reference
