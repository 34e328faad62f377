// A batch run, or one file's rewrite, as the program runs it: a failure
// ends the program with its report.
#pragma once

#include <string>

#include "dictionary/dictionary.h"
#include "dos/disk.h"
#include "engine/settings.h"
#include "kavendor/batch_run.h"
#include "runtime/status.h"

namespace kavendor {

inline void RunOrEnd(const engine::Settings& settings, const dictionary::Dictionary& dictionary,
                     const BatchOptions& options = DefaultBatchOptions()) {
  runtime::Check(RunBatch(settings, dictionary, options));
}

inline void RewriteOrEnd(const std::string& name, const engine::Settings& settings,
                         const dictionary::Dictionary& dictionary,
                         dos::Disk& disk = dos::HostDisk()) {
  runtime::Check(RewriteFile(name, settings, dictionary, disk));
}

}  // namespace kavendor
