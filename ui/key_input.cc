#include "ui/key_input.h"

#include "console/console.h"
#include "text/strings.h"

namespace ui {

char Inkey() { return text::UpCase(static_cast<char>(console::ReadKey())); }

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
      {second_code::kHome, key::kHome},
      {second_code::kEnd, key::kEnd},
      {second_code::kInsert, key::kInsert},
      {second_code::kPgUp, key::kPageUp},
      {second_code::kPgDn, key::kPageDown},
      {second_code::kDelete, key::kDelete},
      {second_code::kCtrlEnd, key::kCtrlEnd},
      {second_code::kCtrlHome, key::kCtrlHome},
      {second_code::kAltEquals, key::kAltEquals},
      {second_code::kCtrlPgDn, key::kCtrlPageDown},
      {second_code::kCtrlLeft, key::kCtrlLeft},
      {second_code::kCtrlRight, key::kCtrlRight},
      {second_code::kF1, key::kF1},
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

}  // namespace ui
