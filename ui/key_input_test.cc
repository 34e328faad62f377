#include "ui/key_input.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

namespace ui {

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
  FeedKeys(TwoCode(second_code::kF10) + TwoCode(second_code::kCtrlLeft));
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
      {75, key::kLeft},
      {77, key::kRight},
      {72, key::kUp},
      {80, key::kDown},
      {71, key::kHome},
      {79, key::kEnd},
      {82, key::kInsert},
      {73, key::kPageUp},
      {81, key::kPageDown},
      {83, key::kDelete},
      {117, key::kCtrlEnd},
      {119, key::kCtrlHome},
      {131, key::kAltEquals},
      {118, key::kCtrlPageDown},
      {115, key::kCtrlLeft},
      {116, key::kCtrlRight},
      {59, key::kF1},
      // Unnamed ones, Ctrl+PgUp among them, move right.
      {60, key::kRight},
      {68, key::kRight},
      {132, key::kRight},
      {0, key::kRight},
      {255, key::kRight},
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

}  // namespace ui
