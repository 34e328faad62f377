#include "startup/console_defaults.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/palette.h"
#include "console/terminal_type.h"

namespace startup {

bool StartConsole(std::string_view program) {
  const std::string why = console::WhyNoScreen();
  if (!why.empty()) {
    std::fprintf(stderr, "%.*s: the menu cannot be shown: %s.\n",
                 static_cast<int>(program.size()), program.data(), why.c_str());
    return false;
  }
  console::Init();
  StartConsoleDefaults();
  return true;
}

void StartConsoleDefaults() {
  console::SetCheckBreak(true);
  console::TextColor(console::kWhite);
  console::TextBackground(console::kBlack);
}

}  // namespace startup
