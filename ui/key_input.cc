#include "ui/key_input.h"

#include "console/console.h"
#include "text/strings.h"

char Inkey() { return UpCase(static_cast<char>(console::ReadKey())); }

std::uint8_t MapSecondCode(std::uint8_t second_code) {
  struct KeyMapping {
    std::uint8_t second_code;
    std::uint8_t code;
  };
  static constexpr KeyMapping kKeyTable[] = {
      {second_code::Left, key::Left},
      {second_code::Right, key::Right},
      {second_code::Up, key::Up},
      {second_code::Down, key::Down},
      {second_code::Home, key::Start},
      {second_code::End, key::End},
      {second_code::Insert, key::Ins},
      {second_code::PgUp, key::Pos1},
      {second_code::PgDn, key::Posend},
      {second_code::Delete, key::Clr},
      {second_code::CtrlEnd, key::Clrend},
      {second_code::CtrlHome, key::Clrbeg},
      {second_code::AltEquals, key::Pageup},
      {second_code::CtrlPgDn, key::Pagedn},
      {second_code::CtrlLeft, key::Clrline},
      {second_code::CtrlRight, key::Clear},
      {second_code::F1, key::Help},
  };
  for (const KeyMapping& a : kKeyTable) {
    if (a.second_code == second_code) return a.code;
  }
  return key::Right;
}

std::uint8_t ReadEditorKey() {
  const auto code = static_cast<std::uint8_t>(console::ReadKey());
  if (code != 0) return code;
  return MapSecondCode(static_cast<std::uint8_t>(console::ReadKey()));
}
