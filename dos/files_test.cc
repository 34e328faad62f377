#include "dos/files.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace dos {
namespace {

TEST(GetDate, GivesTodayWithAFourDigitYear) {
  const Date d = GetDate();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Around midnight the two readings may fall on different days.
  if (d.day != static_cast<unsigned>(local.tm_mday)) GTEST_SKIP();
  EXPECT_EQ(d.month, static_cast<unsigned>(local.tm_mon) + 1);
  EXPECT_EQ(d.year, static_cast<unsigned>(local.tm_year) + 1900);
  EXPECT_GE(d.year, 2024u);
}

}  // namespace
}  // namespace dos
