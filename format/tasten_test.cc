#include "format/tasten.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"

namespace {

struct Skriptende {};

void Tasten(const std::string& keys) {
  crt::UseScriptedKeys(keys, [] { throw Skriptende{}; });
}

std::string Zwei(std::uint8_t zweitcode) {
  return std::string{'\0', static_cast<char>(zweitcode)};
}

TEST(Inkey, UpperCasesOnlyTheAsciiLetters) {
  const std::string keys = "qaz{`\x84\x81@1";
  const std::string erwartet = "QAZ{`\x84\x81@1";
  Tasten(keys);
  for (const char e : erwartet) EXPECT_EQ(Inkey(), e);
}

TEST(Inkey, TwoCodeKeysComeAsZeroAndTheirSecondCode) {
  Tasten(Zwei(zweitcode::F10) + Zwei(zweitcode::CtrlLeft));
  EXPECT_EQ(Inkey(), '\0');
  EXPECT_EQ(Inkey(), 'D');
  EXPECT_EQ(Inkey(), '\0');
  EXPECT_EQ(Inkey(), 'S');  // 115 is 's', upper-cased like any letter
  EXPECT_THROW(Inkey(), Skriptende);
}

TEST(Taste, MapsEveryNamedSecondCode) {
  struct Fall {
    std::uint8_t zweitcode, code;
  };
  const Fall faelle[] = {
      {75, taste::Left},    {77, taste::Right},   {72, taste::Up},
      {80, taste::Down},    {71, taste::Start},   {79, taste::Ende},
      {82, taste::Ins},     {73, taste::Pos1},    {81, taste::Posend},
      {83, taste::Clr},     {117, taste::Clrend}, {119, taste::Clrbeg},
      {131, taste::Pageup}, {118, taste::Pagedn}, {115, taste::Clrline},
      {116, taste::Loesche}, {59, taste::Help},
      // Unnamed ones, Ctrl+PgUp among them, move right.
      {60, taste::Right},   {68, taste::Right},   {132, taste::Right},
      {0, taste::Right},    {255, taste::Right},
  };
  std::string keys;
  for (const Fall& f : faelle) keys += Zwei(f.zweitcode);
  Tasten(keys);
  for (const Fall& f : faelle) {
    EXPECT_EQ(Taste(), f.code) << "second code " << int{f.zweitcode};
  }
}

TEST(Taste, PassesOneCodeKeysUnchanged) {
  const std::string keys = "a\r\x1b\x08\x19~\xE1";
  Tasten(keys);
  for (const char c : keys) {
    EXPECT_EQ(Taste(), static_cast<std::uint8_t>(c));
  }
}

}  // namespace
