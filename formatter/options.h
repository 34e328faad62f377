// What the formatter is asked to do: kavendor with arguments, for editors,
// CI and the shell.  The command line (kavendor/command_line.h) fills it in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "project/line_ranges.h"
#include "settings/settings_file.h"
#include "settings/settings_lookup.h"

namespace formatter {

enum class Mode {
  kStdout,   // each file's new text to standard output
  kCheck,    // the names of the files whose text would change
  kDiff,     // a unified diff for each file whose text would change
  kInPlace,  // each file rewritten in place, as a run of the menu does
};

enum class Verbosity {
  kQuiet,    // nothing but failures; the status tells
  kNormal,   // --check: the names of the files to change; else nothing
  kVerbose,  // --in-place: a line for each file rewritten, too
};

// The settings given on the command line; each one given overrides the
// settings file's and the built-in default.
struct GivenSettings {
  std::optional<CaseMode> case_mode;
  std::optional<bool> indent;
  std::optional<bool> compact;
  std::optional<bool> umlauts;
};

// Which settings file governs a file.
enum class SettingsSource {
  kNearest,  // kavendor.toml or .kavendor.toml of its directory or above
  kOneFile,  // --config=FILE, for every file
  kNone,     // --no-config
};

struct Options {
  Mode mode = Mode::kStdout;
  Verbosity verbosity = Verbosity::kNormal;
  GivenSettings given;
  std::string keys_file;  // --keys: for every file, never written back
  SettingsSource settings_source = SettingsSource::kNearest;
  std::string settings_file;  // kOneFile: which
  // Files and directories ("-" standard input).  Empty: the *.INC and *.PAS
  // files of the current directory, as a run of the menu takes them.
  std::vector<std::string> names;
  // --stdin-filename: the name standard input stands for, for the settings
  // search and the messages.
  std::string stdin_name;
  // --lines: only these lines may change (one file or standard input).
  std::vector<project::LineRange> lines;
  // --changed[=REV]: only the lines that differ from that revision.
  std::optional<std::string> changed_since;
};

// The settings of a file: the built-in defaults (case mode U, indentation
// on, compaction and the umlauts off), then those of the settings file that
// governs it (null: none), then those of the command line.
Settings SettingsOf(const GivenSettings& given,
                    const settings::FileSettings* file);

// The lookup of the settings files that options.settings_source names.
settings::SettingsLookup SettingsLookupOf(const Options& options);

}  // namespace formatter
