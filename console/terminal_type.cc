#include "console/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace console {

std::string WhyNoScreen() {
  if (!isatty(STDOUT_FILENO)) return {};
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "the terminal's type is not known (TERM is not set)";
  }
  int found = 0;
  if (setupterm(type, STDOUT_FILENO, &found) != 0 || found != 1) {
    return "terminfo does not know the terminal type " + std::string(type);
  }
  // Cursor addressing: the screen is drawn cell by cell.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  // terminfo's own value for a capability that is no string.
  const bool addressable =
      cup != nullptr &&
      cup != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal (TERM=" + std::string(type) +
           ") cannot move its cursor";
  }
  return {};
}

}  // namespace console
