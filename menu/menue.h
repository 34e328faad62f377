// The title and settings screen of both programs and its key loop, the only
// editor of the settings.
#pragma once

#include <string_view>

#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "format/pstring.h"

// What the two programs show differently.
struct Menuetexte {
  std::string_view Banner;        // row 1: the program and its version
  std::string_view Strukturiere;  // the label of row 11, with its '#' marks
};

inline constexpr Menuetexte kKavendorTexte{
    "Kavendor 4.01 - Pascal-Quelltext-Strukturierer", "#S#trukturiere"};
inline constexpr Menuetexte kMorandexTexte{
    "Kavendor/Tobrin 4.01 - Pascal-Quelltext-Strukturierer mit Listing",
    "#S#trukturiere und Drucke"};

// What the menu works on.  Schluesseldir is given in morandex only: a load
// through L then sets it to the current directory.
struct Menuekontext {
  Einstellungen& Einst;
  Woerterbuch& Wb;
  const Menuetexte& Texte;
  Str80* Schluesseldir = nullptr;
};

// Shows the screen and runs the key loop.  Returns only on S while a
// dictionary is loaded, with the screen still showing the menu.  Esc clears
// the screen, restores the terminal and ends the program with status 0.
void Menue(const Menuekontext& k);

