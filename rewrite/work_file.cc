#include "rewrite/work_file.h"

#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/strings.h"

bool IsWorkFileName(std::string_view name) { return Upper(name) == kWorkFile; }

void CreateWorkFile(dos::TextFile& target,
                    const dos::DirectoryListing* listing) {
  target.Assign(kWorkFile, listing);
  runtime::Check(target.CreateNew(), runtime::steps::kOpen);
}

void PutWorkFileInPlace(dos::TextFile& source, dos::TextFile& target) {
  runtime::Check(source.CopyRestTo(target), runtime::steps::kProcessFile);
  // TEMP.PAS first, while the input's descriptor is there to read its
  // attributes through.
  runtime::Check(target.Close(source.AsReplaced()), runtime::steps::kClose);
  runtime::Check(source.Close(), runtime::steps::kClose);
  dos::PutInPlace(target, source, runtime::steps::kErase,
                  runtime::steps::kRename);
}
