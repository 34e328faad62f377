// The title and settings screen of both programs and its key loop, the only
// editor of the settings.
#pragma once

#include <string_view>

#include "dictionary/dictionary.h"
#include "engine/settings.h"
#include "text/bounded_string.h"

// What the two programs show differently.
struct MenuTexts {
  std::string_view banner;       // row 1: the program and its version
  std::string_view start_label;  // the label of row 11, with its '#' marks
};

inline constexpr MenuTexts kKavendorTexts{
    "Kavendor 4.01 - Pascal-Quelltext-Strukturierer", "#S#trukturiere"};
inline constexpr MenuTexts kMorandexTexts{
    "Kavendor/Tobrin 4.01 - Pascal-Quelltext-Strukturierer mit Listing",
    "#S#trukturiere und Drucke"};

// What the menu works on.  keyword_dir is given in morandex only: a load
// through L then sets it to the current directory.
struct MenuContext {
  Settings& settings;
  Dictionary& dictionary;
  const MenuTexts& texts;
  Str80* keyword_dir = nullptr;
};

// Shows the screen and runs the key loop.  Returns only on S while a
// dictionary is loaded, with the screen still showing the menu.  Esc clears
// the screen, restores the terminal and ends the program with status 0.
void RunMenu(const MenuContext& k);
