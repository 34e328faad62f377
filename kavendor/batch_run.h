// The batch rewrite of kavendor: every *.INC and then every *.PAS file of the
// current directory is rewritten in place through the work file TEMP.PAS.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "engine/settings.h"

namespace dos {
class DirectoryListing;
}

// The names of all *.INC, then all *.PAS files of the current directory,
// whole and as the directory holds them, without the work file TEMP.PAS.
std::vector<std::string> SourceFilesOfDirectory();

// Clears the screen and collects the names of all *.INC, then all *.PAS
// files of the current directory, whole and as the directory holds them.  A
// file named TEMP.PAS is the work file, not an input, and is left out.
std::vector<std::string> FindSourceFiles();

// Rewrites one file: the input is read while TEMP.PAS is written; only after
// both are closed does TEMP.PAS, with the input's owner and permission bits,
// take the input's place in one rename.  Text behind the line that ends the
// pass is kept.  Every step is checked and a failure is fatal; the input then
// stays as it was.  An existing TEMP.PAS is never touched.  A listing of the
// current directory names the candidates of the lookups of both files.
// Returns the number of lines the pass read.
long long RewriteFile(const std::string& file_name, const Settings& settings,
                      const Dictionary& dictionary,
                      const dos::DirectoryListing* listing = nullptr);
// The same with the dictionary's lookup built once for all files of a run.
long long RewriteFile(const std::string& file_name, const Settings& settings,
                      const KeyIndex& key_index,
                      const dos::DirectoryListing* listing = nullptr);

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
};
inline constexpr std::size_t kDefaultBudget = std::size_t{32} << 20;
// Workers as the machine has cores (see DefaultWorkers), kDefaultBudget,
// replaced files closed later where freeing blocks is slow; no workers while
// a test's fault hook counts the operations of one file after another.
BatchOptions DefaultBatchOptions();

// One run: FindSourceFiles, then each name found rewritten as RewriteFile
// does, in order, all under the lock of the current directory; then one
// flush of the file system.  A failure ends the run at its file with the
// report RewriteFile would give: the files before it are rewritten, the
// files behind it untouched.  A break is honoured between two files.
void RunBatch(const Settings& settings, const Dictionary& dictionary);
void RunBatch(const Settings& settings, const Dictionary& dictionary,
              const BatchOptions& options);
