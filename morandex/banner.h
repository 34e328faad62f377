// What morandex's menu shows of the program: its banner and the label of
// the start key.
#pragma once

#include "ui/settings_menu.h"

namespace morandex {

inline constexpr ui::MenuTexts kMorandexTexts{
    "Kavendor/Tobrin 4.01 - Pascal-Quelltext-Strukturierer mit Listing",
    "#S#trukturiere und Drucke"};

}  // namespace morandex
