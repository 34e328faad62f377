// The title and settings screen of both programs and its key loop, the only
// editor of the settings.
#pragma once

#include <string_view>

#include "dictionary/dictionary.h"
#include "engine/settings.h"
#include "runtime/status.h"
#include "text/bounded_string.h"

namespace ui {

// What the two programs show differently.
struct MenuTexts {
  std::string_view banner;       // row 1: the program and its version
  std::string_view start_label;  // the label of row 11, with its '#' marks
};

// What the menu shows besides the settings.
struct MenuState {
  bool loaded = false;  // a keyword dictionary is loaded
  text::Str80 dir;      // the current directory, as it was when it came up
};

// What the menu works on.  keyword_dir is given in morandex only: a load
// through L then sets it to the current directory.
struct MenuContext {
  engine::Settings& settings;
  MenuState& state;
  dictionary::Dictionary& dictionary;
  const MenuTexts& texts;
  text::Str80* keyword_dir = nullptr;
};

// Shows the screen and runs the key loop.  Returns on S while a dictionary
// is loaded, with the screen still showing the menu, or with the failure of
// a keyword file loaded through L once it was open, for the program to end
// with.  Esc clears the screen, restores the terminal and ends the program
// with status 0.
runtime::Status RunMenu(const MenuContext& context);

}  // namespace ui
