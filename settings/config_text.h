// The settings as a settings file holds them (--print-config): a line for
// each setting in the order of kSettings, "key = value", and a comment that
// names where it comes from, the built-in default, a settings file or the
// command line.  Read back as a settings file, the text gives every value
// again.
#pragma once

#include <string>

#include "settings/given_settings.h"

namespace settings {

struct ConfigText {
  std::string text;
  // The key of a value that TOML cannot hold (a path that is not UTF-8),
  // where one is; the text is then of no use.
  std::string unwritable;
};

// A setting without a value to write (no keyword file) is a comment.
ConfigText ConfigTextOf(const GivenSettings& settings);

}  // namespace settings
