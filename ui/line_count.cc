#include "ui/line_count.h"

#include <cstdio>
#include <string>

#include "console/console.h"

namespace ui {

void WriteLineCount(long long line_count) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6lld", line_count);
  console::Write(std::string(buf) + " Zeilen");
  console::WriteLn();
}

}  // namespace ui
