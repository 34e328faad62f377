#include "rewrite/work_file.h"

#include "dos/work_files.h"
#include "runtime/errors.h"
#include "text/strings.h"

bool IsWorkFileName(std::string_view name) { return Upper(name) == kWorkFile; }

void CreateWorkFile(dos::TextFile& target,
                    const dos::DirectoryListing* listing) {
  target.Assign(kWorkFile, listing);
  dos::Check(target.CreateNew(), "Open");
}

void PutWorkFileInPlace(dos::TextFile& source, dos::TextFile& target) {
  dos::Check(source.CopyRestTo(target), "Processfile");
  dos::Check(source.Close(), "Close");
  dos::Check(target.Close(source.Opened()), "Close");
  dos::PutInPlace(target, source, "Erase", "Rename");
}
