// The batch rewrite of kavendor: every *.INC and then every *.PAS file of the
// current directory is rewritten in place through the work file TEMP.PAS.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/disk.h"
#include "dos/name_list.h"
#include "engine/settings.h"
#include "rewrite/text_transform.h"
#include "runtime/status.h"

namespace kavendor {

// Rewrites one file of the current directory, streamed through TEMP.PAS by
// transform as the rewrite module does it (rewrite/source_rewrite.h), with
// its name and line count on the screen.  A listing of the current
// directory names the candidates of the lookups of both files.  The failure
// comes back as a status about the file; the file then stays as it was.
runtime::Status RewriteStreamed(const std::string& file_name,
                                const rewrite::TextTransform& transform,
                                const dos::DirectoryListing* listing,
                                dos::Disk& disk);
// The same by the line pass of the settings and the dictionary.
runtime::Status RewriteFile(const std::string& file_name,
                            const engine::Settings& settings,
                            const dictionary::Dictionary& dictionary,
                            dos::Disk& disk = dos::HostDisk());

// How a run works through its files: with workers, they read and transform
// the next files into memory (about budget bytes of text in flight) while
// the run commits one after another in order; without, one file after
// another.
struct BatchOptions {
  unsigned workers = 0;
  std::size_t budget = 0;
  // Whether each replaced source is closed on a thread of its own after the
  // rename, so that freeing its blocks leaves the commits' path.
  bool close_replaced_later = false;
  // The disk the files are on (a test's may fail chosen operations).
  dos::Disk* disk = &dos::HostDisk();
};
inline constexpr std::size_t kDefaultBudget = std::size_t{32} << 20;
// Workers as the machine has cores (see read_ahead::DefaultWorkers),
// kDefaultBudget,
// replaced files closed later where freeing blocks is slow; one file after
// another on a disk that counts operations in that order (a test's).
BatchOptions DefaultBatchOptions(dos::Disk& disk = dos::HostDisk());

// One run: the screen cleared, the sources of the current directory found
// (rewrite::RunSources), then each rewritten as RewriteFile
// does, in order, all under the lock of the current directory; then one
// flush of the file system.  A failure ends the run at its file and comes
// back as a status about it: the files before it are rewritten, the files
// behind it untouched.  A break is honoured between two files.
runtime::Status RunBatch(const engine::Settings& settings,
                         const dictionary::Dictionary& dictionary,
                         const BatchOptions& options);

}  // namespace kavendor
