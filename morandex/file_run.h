// morandex FILE...: what the menu's S does, for each source named and
// without the menu: the source rewritten in place through TEMP.PAS beside
// it, then its listing NAME.TXT written beside it, byte for byte as the
// menu writes it.
//
// The settings are those kavendor's formatter gives the file (settings/):
// the command line's, over the nearest kavendor.toml's (or --config's),
// over the built-in defaults.  morandex always formats with the classic
// line rules, so of a settings file it takes the settings of those rules
// and the keyword file; a setting of the formatter's it has no use for
// (exclude, which only chooses the files of a walk, the style and the
// structured style's) is passed over without a word, since the file serves
// kavendor too; the command line refuses the structured style's options.  The keyword file, named or
// found by the start-up's search, is never written back.
#pragma once

#include <string>
#include <vector>

#include "runtime/status.h"
#include "settings/settings_options.h"

namespace morandex {

// How the run ends: with its exit status, or with a failure, about the
// source it was working on, that the program ends with (runtime::Fatal).
struct FilesEnd {
  int exit_status = 0;
  runtime::Status failure;
};

// Rewrites and lists each of sources (DOS paths) in turn.  Each failure is
// one line on standard error naming its source, and the others are still
// done; each listing written is one line there too ("morandex: listing
// written to NAME.TXT").  A bad settings file, and a --config or --keys
// that cannot be read, is reported before anything is done.  Exit status:
// the first failure's (the DOS error number, 2 for a source that is not
// there or a bad settings file), else 0.  Memory that runs out ends the
// run at its source, as its failure; a break (Ctrl-C, a signal that asks
// for the end) ends it between two sources.
FilesEnd RewriteAndList(const settings::SettingsOptions& options,
                        const std::vector<std::string>& sources);

}  // namespace morandex
