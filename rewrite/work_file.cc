#include "rewrite/work_file.h"

#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/strings.h"

bool IsWorkFileName(std::string_view name) { return Upper(name) == kWorkFile; }

void CreateWorkFile(dos::TextFile& target,
                    const dos::DirectoryListing* listing) {
  target.Assign(kWorkFile, listing);
  dos::Check(target.CreateNew(), steps::kOpen);
}

void PutWorkFileInPlace(dos::TextFile& source, dos::TextFile& target) {
  dos::Check(source.CopyRestTo(target), steps::kProcessFile);
  // TEMP.PAS first, while the input's descriptor is there to read its
  // attributes through.
  dos::Check(target.Close(source.AsReplaced()), steps::kClose);
  dos::Check(source.Close(), steps::kClose);
  dos::PutInPlace(target, source, steps::kErase, steps::kRename);
}
