#include "format/tasten.h"

#include "format/strings.h"
#include "platform/console.h"

char Inkey() { return UpCase(static_cast<char>(crt::ReadKey())); }

std::uint8_t Zweitcode_Abbilden(std::uint8_t zweitcode) {
  struct Abbildung {
    std::uint8_t zweitcode;
    std::uint8_t code;
  };
  static constexpr Abbildung kTabelle[] = {
      {zweitcode::Left, taste::Left},       {zweitcode::Right, taste::Right},
      {zweitcode::Up, taste::Up},           {zweitcode::Down, taste::Down},
      {zweitcode::Home, taste::Start},      {zweitcode::End, taste::Ende},
      {zweitcode::Insert, taste::Ins},      {zweitcode::PgUp, taste::Pos1},
      {zweitcode::PgDn, taste::Posend},     {zweitcode::Delete, taste::Clr},
      {zweitcode::CtrlEnd, taste::Clrend},  {zweitcode::CtrlHome, taste::Clrbeg},
      {zweitcode::AltGleich, taste::Pageup}, {zweitcode::CtrlPgDn, taste::Pagedn},
      {zweitcode::CtrlLeft, taste::Clrline}, {zweitcode::CtrlRight, taste::Loesche},
      {zweitcode::F1, taste::Help},
  };
  for (const Abbildung& a : kTabelle) {
    if (a.zweitcode == zweitcode) return a.code;
  }
  return taste::Right;
}

std::uint8_t Taste() {
  const auto code = static_cast<std::uint8_t>(crt::ReadKey());
  if (code != 0) return code;
  return Zweitcode_Abbilden(static_cast<std::uint8_t>(crt::ReadKey()));
}
