// kavendor --print-config[=FILE]: the settings a file or directory is
// formatted with, written as a settings file holds them, each with where it
// comes from (settings/config_text.h).
#pragma once

#include "formatter/options.h"

namespace formatter {

// Prints the settings in force for options.print_config_for (empty: the
// current directory): the built-in defaults under those of the settings
// file that governs it, under those options gives; the keyword file as the
// formatter would take it, the start-up's search done.  Returns the exit
// status: 0, or 2 where a settings file is bad or a value cannot be written
// in TOML, each said in a line on standard error.
int PrintConfig(const Options& options);

}  // namespace formatter
