// The floor of a batch run: the lifecycle of every *.INC and *.PAS file of
// the current directory exactly as kavendor runs it (the directory's lock and
// listing, the source opened, TEMP.PAS created exclusively, the checks, the
// rename over the source with its owner and mode, one flush at the end), one
// file after another, with the identity in place of the line engine: each
// file's bytes are copied as they stand.  No design that handles one file
// after another gets below this, whatever its engine.
//
//   cd DIR && lifecycle_floor      (prints the number of files)
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/name_list.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/run_sources.h"
#include "rewrite/source_rewrite.h"
#include "runtime/status.h"
#include "runtime/steps.h"

int main() {
  dos::DirectoryLocks locks;
  runtime::Check(locks.Add("."));
  const std::vector<std::string> names = rewrite::RunSources();
  const dos::DirectoryListing listing;
  for (const std::string& name : names) {
    rewrite::SourceRewrite rewrite(dos::HostDisk(), &listing);
    // Copies every byte: the commit copies what was not read.
    runtime::Status status = [&]() -> runtime::Status {
      KAV_RETURN_IF_ERROR(rewrite.Open(name));
      KAV_RETURN_IF_ERROR(rewrite.CreateWorkFile(rewrite::WorkFileOf(name)));
      return rewrite.Commit();
    }();
    runtime::Check(std::move(status).About(name, rewrite::RewriteAdvice(),
                                           rewrite::kWorkFile));
  }
  runtime::Check(
      runtime::Status(dos::FlushFileSystem("."), runtime::steps::kClose));
  std::printf("%zu files\n", names.size());
  return 0;
}
