// What the formatter is asked to do: kavendor with arguments, for editors,
// CI and the shell.  The command line (kavendor/command_line.h) fills it in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/diff_colour.h"
#include "project/line_ranges.h"
#include "settings/settings_options.h"

namespace formatter {

enum class Mode {
  kStdout,   // each file's new text to standard output
  kCheck,    // the names of the files whose text would change
  kDiff,     // a unified diff for each file whose text would change
  kInPlace,  // each file rewritten in place, as a run of the menu does
};

enum class Verbosity {
  kQuiet,   // nothing but failures; the status tells
  kNormal,  // --check: the names of the files to change; else nothing
  // On standard error, --in-place: a line for each file put in place;
  // --in-place, --check and --diff: the count of the files at the end.
  kVerbose,
};

struct Options {
  Mode mode = Mode::kStdout;
  Verbosity verbosity = Verbosity::kNormal;
  // The settings given, each overriding the settings file's and the
  // built-in default, and which settings file governs.
  settings::SettingsOptions settings;
  // As many distinct words as the program's dictionary holds.
  std::size_t dictionary_capacity = 0;
  // Files and directories ("-" standard input).  Empty: the current
  // directory, walked.
  std::vector<std::string> names;
  // --stdin-filename: the name standard input stands for, for the settings
  // search and the messages.
  std::string stdin_name;
  // --lines: only these lines may change (one file or standard input).
  std::vector<project::LineRange> lines;
  // --changed[=REV]: only the lines that differ from that revision.
  std::optional<std::string> changed_since;
  // --print-config[=FILE]: the file or directory whose settings are
  // printed; empty: the current directory.
  std::string print_config_for;
  // --force: a binary file named is formatted too (one walked never is).
  bool force = false;
  // --color: whether --diff colours its output.
  project::ColourChoice colour = project::ColourChoice::kAuto;
};

}  // namespace formatter
