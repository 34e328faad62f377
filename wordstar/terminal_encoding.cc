#include "wordstar/terminal_encoding.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "text/cp437.h"

namespace wordstar {

namespace {

constexpr const char* kAscii = "ANSI_X3.4-1968";
// iconv's own value for a conversion that could not be opened.
const iconv_t kNoConversion =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

bool NamesUtf8(std::string_view name) {
  std::string lower;
  for (const char c : name) {
    lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  }
  return lower.find("utf-8") != std::string::npos ||
         lower.find("utf8") != std::string::npos;
}

// The locale the environment names for LC_CTYPE, as the C library picks it.
std::string_view NamedLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

std::string TerminalEncoding::LocaleCodeset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    return NamesUtf8(NamedLocale()) ? "UTF-8" : kAscii;
  }
  return nl_langinfo(CODESET);
}

TerminalEncoding::TerminalEncoding(const std::string& codeset)
    : utf8_(NamesUtf8(codeset)),
      to_codeset_(utf8_
                      ? kNoConversion
                      : iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8")) {
}

TerminalEncoding::~TerminalEncoding() {
  if (to_codeset_ != kNoConversion) iconv_close(to_codeset_);
}

void TerminalEncoding::Append(std::string& out, char32_t c) {
  if (utf8_ || c < 0x80) {
    cp437::AppendUtf8(out, c);
    return;
  }
  auto known = known_.find(c);
  if (known == known_.end()) known = known_.emplace(c, Encoded(c)).first;
  out += known->second;
}

std::string TerminalEncoding::Encoded(char32_t c) {
  if (to_codeset_ == kNoConversion) return "?";
  std::string utf8;
  cp437::AppendUtf8(utf8, c);
  char* in = utf8.data();
  std::size_t in_left = utf8.size();
  char buffer[16];
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(to_codeset_, nullptr, nullptr, nullptr, nullptr);
  if (iconv(to_codeset_, &in, &in_left, &out, &out_left) ==
          static_cast<std::size_t>(-1) ||
      out == buffer) {
    return "?";
  }
  return std::string(buffer, out);
}

}  // namespace wordstar
