#include "startup/console_defaults.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace startup {

namespace {

TEST(ConsoleDefaultsTest, WhiteOnBlackWithBreakChecking) {
  console::SetTextAttr(0x9E);
  console::SetCheckBreak(false);
  StartConsoleDefaults();
  EXPECT_EQ(console::TextAttr(), 0x0F);
  EXPECT_TRUE(console::CheckBreak());
}

}  // namespace

}  // namespace startup
