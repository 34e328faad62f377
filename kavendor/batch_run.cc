#include "kavendor/batch_run.h"

#include "console/console.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "engine/engine.h"
#include "rewrite/work_file.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "text/cp437.h"
#include "ui/line_count.h"

namespace {

void CollectNames(const char* extension, std::vector<std::string>& names) {
  dos::SearchRec rec;
  for (int err = dos::FindFirst(extension, 0, rec); err == dos::kOk;
       err = dos::FindNext(rec)) {
    if (!IsWorkFileName(rec.name)) names.push_back(rec.name);
  }
}

void Open(const std::string& file_name, dos::TextFile& source,
          dos::TextFile& target, const dos::DirectoryListing* listing) {
  source.Assign(file_name, listing);
  dos::Check(source.Reset(), steps::kOpen);
  console::Write("Bearbeite : ");
  console::Write(cp437::FromHostName(file_name));
  CreateWorkFile(target, listing);
}

// The files rewritten are on the disk before the menu comes back or the
// program ends at a break.
void FlushToDisk() {
  const dos::FatalSubject affected("", dos::Role::kFlush);
  dos::Check(dos::FlushFileSystem("."), steps::kClose);
}

}  // namespace

std::vector<std::string> SourceFilesOfDirectory() {
  std::vector<std::string> names;
  CollectNames("*.INC", names);
  CollectNames("*.PAS", names);
  return names;
}

std::vector<std::string> FindSourceFiles() {
  console::ClrScr();
  return SourceFilesOfDirectory();
}

long long RewriteFile(const std::string& file_name, const Settings& settings,
                      const Dictionary& dictionary,
                      const dos::DirectoryListing* listing) {
  dos::TextFile source;
  dos::TextFile target;
  Open(file_name, source, target, listing);
  const long long line_count = RunPass(source, target, settings, dictionary);
  WriteLineCount(line_count);
  PutWorkFileInPlace(source, target);
  return line_count;
}

void RunBatch(const Settings& settings, const Dictionary& dictionary) {
  // Taken before the search, so that the names found are not another
  // program's work in progress.
  const dos::DirectoryLocks locks(".");
  const std::vector<std::string> file_name = FindSourceFiles();
  // The run looks up TEMP.PAS and each name a few times: from one listing
  // of the directory, not from a scan for every lookup.
  const dos::DirectoryListing listing;
  bool written = false;
  for (const std::string& name : file_name) {
    if (written && signals::PendingBreak() != 0) FlushToDisk();
    console::HonourBreak();
    const dos::FatalSubject affected(name, dos::Role::kRewrite);
    RewriteFile(name, settings, dictionary, &listing);
    written = true;
  }
  if (written) FlushToDisk();
  console::Flush();
}
