#include "startup/console_defaults.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace {

TEST(ConsoleDefaultsTest, WhiteOnBlackAndTheIdentification) {
  console::SetTextAttr(0x9E);
  console::SetCheckBreak(false);
  StartConsoleDefaults();
  EXPECT_EQ(console::TextAttr(), 0x0F);
  EXPECT_TRUE(console::CheckBreak());
  EXPECT_EQ(kVersion.view(), "1.00 MS-DOS");
  EXPECT_EQ(kDate.view(), "26.6.1993");
  EXPECT_EQ(kDateLength, 20);
}

}  // namespace
