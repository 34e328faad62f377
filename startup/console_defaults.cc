#include "startup/console_defaults.h"

#include "console/console.h"
#include "console/palette.h"

OutputString kVersion;
OutputString kDate;
std::uint8_t kDateLength = 0;

void StartConsoleDefaults() {
  console::SetCheckBreak(true);
  console::SetDirectVideo(true);
  console::SetCheckSnow(false);
  kVersion = "1.00 MS-DOS";
  kDate = "26.6.1993";
  kDateLength = 20;
  console::TextColor(console::kWhite);
  console::TextBackground(console::kBlack);
}
