#include "console/console.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace console {
namespace {

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

void Script(std::string keys) {
  UseScriptedKeys(std::move(keys), [] { throw ScriptEnded(); });
}

TEST(Console, ScriptedKeysComeInOrderWithTwoCodeKeysAsZeroAndSecondCode) {
  Script(std::string("a\0H\x1B\x03", 5));
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_EQ(ReadKey(), 3);
  EXPECT_THROW(ReadKey(), ScriptEnded);
}

TEST(Console, HighCodePage437BytesAreKeysToo) {
  Script("\x84\xE1");
  EXPECT_EQ(ReadKey(), 0x84);
  EXPECT_EQ(ReadKey(), 0xE1);
}

TEST(Console, ScreenIsVisibleThroughCellsAndRows) {
  ResetScreen();
  Window(3, 2, 10, 4);
  TextColor(14);
  TextBackground(1);
  Write("Hallo");
  WriteLn();
  Write("\x9A");
  EXPECT_EQ(ScreenRow(2), std::string(2, ' ') + "Hallo" + std::string(73, ' '));
  EXPECT_EQ(ScreenRow(3)[2], '\x9A');
  EXPECT_EQ(ScreenCell(3, 2).ch, 'H');
  EXPECT_EQ(ScreenCell(3, 2).attr, 0x1E);
  EXPECT_EQ(ScreenCell(2, 2).attr, 0x07);
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 2);
  EXPECT_EQ(TextAttr(), 0x1E);
  ResetScreen();
  EXPECT_EQ(ScreenCell(3, 2).ch, ' ');
  EXPECT_EQ(TextAttr(), 0x07);
}

TEST(Console, SwitchesKeepTheirSetting) {
  SetCheckBreak(false);
  EXPECT_FALSE(CheckBreak());
  SetCheckBreak(true);
  EXPECT_TRUE(CheckBreak());
}

TEST(ConsoleDeathTest, HonourBreakEndsWithTheRequestedStatus) {
  EXPECT_FALSE(BreakPending());
  HonourBreak();  // nothing pending: returns
  const int statuses[] = {255, 128 + 15, 128 + 1};
  for (const int status : statuses) {
    EXPECT_EXIT(
        {
          RequestBreak(status);
          if (!BreakPending()) std::exit(1);
          HonourBreak();
          std::exit(2);
        },
        ::testing::ExitedWithCode(status), "");
  }
}

TEST(ConsoleDeathTest, ReadKeyHonoursAPendingBreakBeforeItReads) {
  EXPECT_EXIT(
      {
        Script("x");
        RequestBreak();
        ReadKey();
        std::exit(2);
      },
      ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace console
