// The system date.
#include "platform/dos_files.h"

#include <ctime>

namespace dos {

Datum GetDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so 2 and 125 become March (3) and 2025.
  return Datum{static_cast<unsigned>(local.tm_mday),
               static_cast<unsigned>(local.tm_mon + 1),
               static_cast<unsigned>(local.tm_year + 1900)};
}

}  // namespace dos
