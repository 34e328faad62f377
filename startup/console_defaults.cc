#include "startup/console_defaults.h"

#include "console/console.h"

OutputString kVersion;
OutputString kDate;
std::uint8_t kDateLength = 0;

namespace {
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kBlack = 0;
}  // namespace

void StartConsoleDefaults() {
  console::SetCheckBreak(true);
  console::SetDirectVideo(true);
  console::SetCheckSnow(false);
  kVersion = "1.00 MS-DOS";
  kDate = "26.6.1993";
  kDateLength = 20;
  console::TextColor(kWhite);
  console::TextBackground(kBlack);
}
