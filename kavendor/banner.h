// What kavendor's menu shows of the program: its banner and the label of
// the start key.
#pragma once

#include "ui/settings_menu.h"

namespace kavendor {

inline constexpr ui::MenuTexts kKavendorTexts{
    "Kavendor 4.01 - Pascal-Quelltext-Strukturierer", "#S#trukturiere"};

}  // namespace kavendor
