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
      {second_code::kLeft, key::kLeft},
      {second_code::kRight, key::kRight},
      {second_code::kUp, key::kUp},
      {second_code::kDown, key::kDown},
      {second_code::kHome, key::kStart},
      {second_code::kEnd, key::kEnd},
      {second_code::kInsert, key::kIns},
      {second_code::kPgUp, key::kPos1},
      {second_code::kPgDn, key::kPosEnd},
      {second_code::kDelete, key::kClr},
      {second_code::kCtrlEnd, key::kClrEnd},
      {second_code::kCtrlHome, key::kClrBeg},
      {second_code::kAltEquals, key::kPageUp},
      {second_code::kCtrlPgDn, key::kPageDn},
      {second_code::kCtrlLeft, key::kClrLine},
      {second_code::kCtrlRight, key::kClear},
      {second_code::kF1, key::kHelp},
  };
  for (const KeyMapping& a : kKeyTable) {
    if (a.second_code == second_code) return a.code;
  }
  return key::kRight;
}

std::uint8_t ReadEditorKey() {
  const auto code = static_cast<std::uint8_t>(console::ReadKey());
  if (code != 0) return code;
  return MapSecondCode(static_cast<std::uint8_t>(console::ReadKey()));
}
