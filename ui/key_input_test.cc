#include "ui/key_input.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

namespace {

struct ScriptEnd {};

void FeedKeys(const std::string& keys) {
  console::UseScriptedKeys(keys, [] { throw ScriptEnd{}; });
}

std::string TwoCode(std::uint8_t second_code) {
  return std::string{'\0', static_cast<char>(second_code)};
}

TEST(Inkey, UpperCasesOnlyTheAsciiLetters) {
  const std::string keys = "qaz{`\x84\x81@1";
  const std::string expected = "QAZ{`\x84\x81@1";
  FeedKeys(keys);
  for (const char e : expected) EXPECT_EQ(Inkey(), e);
}

TEST(Inkey, TwoCodeKeysComeAsZeroAndTheirSecondCode) {
  FeedKeys(TwoCode(second_code::F10) + TwoCode(second_code::CtrlLeft));
  EXPECT_EQ(Inkey(), '\0');
  EXPECT_EQ(Inkey(), 'D');
  EXPECT_EQ(Inkey(), '\0');
  EXPECT_EQ(Inkey(), 'S');  // 115 is 's', upper-cased like any letter
  EXPECT_THROW(Inkey(), ScriptEnd);
}

TEST(ReadEditorKey, MapsEveryNamedSecondCode) {
  struct Case {
    std::uint8_t second_code, code;
  };
  const Case cases[] = {
      {75, key::Left},
      {77, key::Right},
      {72, key::Up},
      {80, key::Down},
      {71, key::Start},
      {79, key::End},
      {82, key::Ins},
      {73, key::Pos1},
      {81, key::Posend},
      {83, key::Clr},
      {117, key::Clrend},
      {119, key::Clrbeg},
      {131, key::Pageup},
      {118, key::Pagedn},
      {115, key::Clrline},
      {116, key::Clear},
      {59, key::Help},
      // Unnamed ones, Ctrl+PgUp among them, move right.
      {60, key::Right},
      {68, key::Right},
      {132, key::Right},
      {0, key::Right},
      {255, key::Right},
  };
  std::string keys;
  for (const Case& f : cases) keys += TwoCode(f.second_code);
  FeedKeys(keys);
  for (const Case& f : cases) {
    EXPECT_EQ(ReadEditorKey(), f.code) << "second code " << int{f.second_code};
  }
}

TEST(ReadEditorKey, PassesOneCodeKeysUnchanged) {
  const std::string keys = "a\r\x1b\x08\x19~\xE1";
  FeedKeys(keys);
  for (const char c : keys) {
    EXPECT_EQ(ReadEditorKey(), static_cast<std::uint8_t>(c));
  }
}

}  // namespace
