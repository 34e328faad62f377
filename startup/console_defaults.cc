#include "startup/console_defaults.h"

#include "console/console.h"
#include "console/palette.h"

void StartConsoleDefaults() {
  console::SetCheckBreak(true);
  console::TextColor(console::kWhite);
  console::TextBackground(console::kBlack);
}
