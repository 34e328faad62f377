// Whether the terminal on standard output can show the 80 x 25 screen: its
// type must be known and have cursor addressing, as terminfo tells.
#pragma once

#include <string>

namespace console {

// Why the terminal of standard output cannot show the screen (TERM unset or
// "dumb", a type terminfo does not know, no cursor addressing), or empty
// where it can.  Standard output that is no terminal gets the screens as
// text and can always show them.
std::string WhyNoScreen();

}  // namespace console
