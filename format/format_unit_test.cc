#include "format/format_unit.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace {

TEST(FormatStart, WhiteOnBlackAndTheIdentification) {
  crt::SetTextAttr(0x9E);
  crt::SetCheckBreak(false);
  Format_Start();
  EXPECT_EQ(crt::TextAttr(), 0x0F);
  EXPECT_TRUE(crt::CheckBreak());
  EXPECT_EQ(Version.view(), "1.00 MS-DOS");
  EXPECT_EQ(Datum.view(), "26.6.1993");
  EXPECT_EQ(Lenverdat, 20);
}

}  // namespace
