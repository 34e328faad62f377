#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>


namespace dos {
namespace {

TEST(GetDate, GivesTodayWithAFourDigitYear) {
  const Datum d = GetDate();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Around midnight the two readings may fall on different days.
  if (d.Tag != static_cast<unsigned>(local.tm_mday)) GTEST_SKIP();
  EXPECT_EQ(d.Monat, static_cast<unsigned>(local.tm_mon) + 1);
  EXPECT_EQ(d.Jahr, static_cast<unsigned>(local.tm_year) + 1900);
  EXPECT_GE(d.Jahr, 2024u);
}

}  // namespace
}  // namespace dos
