// The sources of a formatter run, in the order of the command line: each
// file named, the files of each directory named (walked), standard input,
// or without any name the files of the current directory's tree, walked (or
// those git reports changed, for --changed); each with its settings, its
// keyword lookup and the lines that may change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/key_index.h"
#include "formatter/options.h"
#include "project/line_ranges.h"
#include "runtime/failure_advice.h"
#include "runtime/status.h"
#include "settings/keyword_files.h"
#include "settings/setting_list.h"
#include "settings/setup_check.h"

namespace formatter {

inline constexpr const char* kStandardInput = "-";

struct Source {
  std::string name;   // a DOS path as named or as the walk joined it; "-"
  std::string shown;  // what messages call it
  // The file as the host names it, each name spelled as on disk: what git
  // is asked about.
  std::string host;
  // What its diff calls it: a name by which patch -p0 finds it from the
  // current directory where it lies in or below it (DiffNameOf).  Of a
  // file a walk found, only where the mode is --diff.
  std::string diff_name;
  bool standard_input = false;
  bool named = false;      // on the command line, not found by a walk or git
  std::uint64_t size = 0;  // as the walk or a stat found it
  settings::SettingValues settings;
  const dictionary::KeyIndex* keys =
      nullptr;  // lives as long as the KeywordFiles
  // Where lines_only: the lines that may change (none: no line may).
  bool lines_only = false;
  std::vector<project::LineRange> lines;
  // A failure known before the source is read (not there, its keyword
  // file): reported at its turn, as the status's report or, where set, as
  // this line (without the program's name), with failure_code as status.
  runtime::Status failure;
  std::string failure_line;
  int failure_code = 2;
};

// What keeps a run from starting: a bad settings file, a keyword file named
// with --keys that cannot be read, --changed outside a repository, ...:
// the report, a line each, and the status to end with.
using settings::SetupFailure;

// The sources of options, with keywords their lookups.  A failure of the
// setup comes back in setup (and sources is then of no use).
void CollectSources(const Options& options, settings::KeywordFiles& keywords,
                    std::vector<Source>& sources, SetupFailure& setup);

}  // namespace formatter
