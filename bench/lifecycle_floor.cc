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
#include <vector>

#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "kavendor/batch_run.h"
#include "rewrite/work_file.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

int main() {
  const dos::DirectoryLocks locks(".");
  const std::vector<std::string> names = SourceFilesOfDirectory();
  const dos::DirectoryListing listing;
  for (const std::string& name : names) {
    const runtime::FatalSubject affected(name, runtime::Role::kRewrite);
    dos::TextFile source;
    dos::TextFile target;
    source.Assign(name, &listing);
    runtime::Check(source.Reset(), runtime::steps::kOpen);
    CreateWorkFile(target, &listing);
    // Copies every byte: PutWorkFileInPlace copies what was not read.
    PutWorkFileInPlace(source, target);
  }
  runtime::Check(dos::FlushFileSystem("."), runtime::steps::kClose);
  std::printf("%zu files\n", names.size());
  return 0;
}
