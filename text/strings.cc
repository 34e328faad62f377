#include "text/strings.h"

namespace text {

std::string Upper(std::string_view text) {
  std::string r(text);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return r;
}

OutputString DeleteBlanks(OutputString text) {
  std::string r;
  for (char c : text.view()) {
    if (c != ' ') r.push_back(c);
  }
  return OutputString(r);
}

}  // namespace text
