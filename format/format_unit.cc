#include "format/format_unit.h"

#include "platform/console.h"

Ausgabestrtype Version;
Ausgabestrtype Datum;
std::uint8_t Lenverdat = 0;

namespace {
constexpr std::uint8_t kWeiss = 15;
constexpr std::uint8_t kSchwarz = 0;
}  // namespace

void Format_Start() {
  crt::SetCheckBreak(true);
  crt::SetDirectVideo(true);
  crt::SetCheckSnow(false);
  Version = "1.00 MS-DOS";
  Datum = "26.6.1993";
  Lenverdat = 20;
  crt::TextColor(kWeiss);
  crt::TextBackground(kSchwarz);
}
