// A batch run, or one file's rewrite, as the program runs it: a failure
// ends the program with its report.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "dictionary/dictionary.h"
#include "dos/disk.h"
#include "engine/settings.h"
#include "kavendor/batch_run.h"
#include "rewrite/run_sources.h"
#include "runtime/status.h"

namespace kavendor {

// Clears the screen and collects the names of all *.INC, then all *.PAS
// files of the current directory, as a run finds them.
inline std::vector<std::string> FindSourceFiles() {
  console::ClrScr();
  return rewrite::RunSources();
}

inline void RunOrEnd(const engine::Settings& settings,
                     const dictionary::Dictionary& dictionary,
                     const BatchOptions& options = DefaultBatchOptions()) {
  runtime::Check(RunBatch(settings, dictionary, options));
}

inline void RewriteOrEnd(const std::string& name,
                         const engine::Settings& settings,
                         const dictionary::Dictionary& dictionary,
                         dos::Disk& disk = dos::HostDisk()) {
  runtime::Check(RewriteFile(name, settings, dictionary, disk));
}

}  // namespace kavendor
