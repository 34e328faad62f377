// Which settings go with which style.  A setting of the structured style's
// (settings/setting_list.h: Rules::kStructured) has no effect on the classic
// rules, and a settings file may hold one for a tree whose files are
// formatted classic; the classic rules' stages (compact, umlauts) are not
// the structured style's, and a file formatted in that style with one on is
// refused rather than formatted without it.  The menu's runs and morandex
// always take the classic rules and no setting of the structured style's.
#pragma once

#include <string>
#include <string_view>

#include "settings/given_settings.h"

namespace settings {

// The line that refuses the command line's settings where they give --style
// together with a setting of the other style's rules (--style=classic with
// --begin=, --style=structured with --compact); empty where they do not.
std::string StyleConflictOf(const GivenSettings& command_line);

// The line that refuses the settings a file is formatted with where they
// ask the structured style for a stage of the classic rules, naming the
// setting, where each of it and the style comes from, and the way out;
// empty where they do not.
std::string ClassicStageRefusal(const GivenSettings& in_force);

// The option of the first setting of the structured style's that the
// command line gives, --style among them; empty where it gives none.
std::string_view StructuredOptionGiven(const GivenSettings& command_line);

}  // namespace settings
