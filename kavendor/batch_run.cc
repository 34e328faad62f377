#include "kavendor/batch_run.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "console/console.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "engine/engine.h"
#include "kavendor/deferred_close.h"
#include "kavendor/descriptor_shares.h"
#include "kavendor/prefetch.h"
#include "rewrite/work_file.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "text/cp437.h"
#include "ui/line_count.h"

namespace {

void CollectNames(const char* extension, std::vector<std::string>& names,
                  std::vector<std::uint64_t>* sizes) {
  dos::SearchRec rec;
  for (int err = dos::FindFirst(extension, 0, rec); err == runtime::kOk;
       err = dos::FindNext(rec)) {
    if (IsWorkFileName(rec.name)) continue;
    names.push_back(rec.name);
    if (sizes != nullptr) sizes->push_back(rec.size);
  }
}

// With the sizes the search found, where asked for.
std::vector<std::string> SourceFiles(std::vector<std::uint64_t>* sizes) {
  std::vector<std::string> names;
  CollectNames("*.INC", names, sizes);
  CollectNames("*.PAS", names, sizes);
  return names;
}

void ShowName(const std::string& file_name) {
  console::Write("Bearbeite : ");
  console::Write(cp437::FromHostName(file_name));
}

void Open(const std::string& file_name, dos::TextFile& source,
          dos::TextFile& target, const dos::DirectoryListing* listing) {
  source.Assign(file_name, listing);
  runtime::Check(source.Reset(), runtime::steps::kOpen);
  ShowName(file_name);
  CreateWorkFile(target, listing);
}

// A file a worker read and transformed, committed as RewriteFile would have
// rewritten it: each failure the worker met is reported where the rewrite
// would have met it, and the screen shows the same.
void CommitPrefetched(const std::string& file_name, PrefetchedFile& file,
                      const dos::DirectoryListing* listing) {
  if (file.open_error != runtime::kOk)
    runtime::Fatal(file.open_error, runtime::steps::kOpen);
  ShowName(file_name);
  dos::TextFile target;
  CreateWorkFile(target, listing);
  if (file.pass_error != runtime::kOk) {
    runtime::Fatal(file.pass_error, runtime::steps::kProcessFile);
  }
  runtime::Check(target.Write(file.lines), runtime::steps::kTranslateLine);
  WriteLineCount(file.line_count);
  if (file.rest_error != runtime::kOk) {
    runtime::Fatal(file.rest_error, runtime::steps::kProcessFile);
  }
  runtime::Check(target.Write(file.rest), runtime::steps::kProcessFile);
  if (file.close_error != runtime::kOk)
    runtime::Fatal(file.close_error, runtime::steps::kClose);
  runtime::Check(target.Close({file.source->Opened(), file.source->HostPath(),
                               file.kept_open, file.without_attributes}),
                 runtime::steps::kClose);
  dos::PutInPlace(target, *file.source, runtime::steps::kErase,
                  runtime::steps::kRename);
}

// The files rewritten are on the disk before the menu comes back or the
// program ends at a break.
void FlushToDisk() {
  const runtime::FatalSubject affected("", runtime::Role::kFlush);
  runtime::Check(dos::FlushFileSystem("."), runtime::steps::kClose);
}

// Between two files: what is written reaches the disk before a break ends
// the program.
void BetweenFiles(bool written) {
  if (written && runtime::signals::PendingBreak() != 0) FlushToDisk();
  console::HonourBreak();
}

void RewriteEach(const std::vector<std::string>& names,
                 const Settings& settings, const Dictionary& dictionary,
                 const dos::DirectoryListing& listing) {
  const KeyIndex key_index(dictionary);
  bool written = false;
  for (const std::string& name : names) {
    BetweenFiles(written);
    const runtime::FatalSubject affected(name, runtime::Role::kRewrite);
    RewriteFile(name, settings, key_index, &listing);
    written = true;
  }
  if (written) FlushToDisk();
}

void RewriteReadAhead(const std::vector<std::string>& names,
                      const std::vector<std::uint64_t>& sizes,
                      const Settings& settings, const Dictionary& dictionary,
                      const dos::DirectoryListing& listing,
                      const BatchOptions& options) {
  const DescriptorShares shares =
      ShareFreeDescriptors(options.workers, options.close_replaced_later);
  Prefetcher prefetcher(names, sizes, settings, dictionary, &listing, shares,
                        options.budget);
  if (prefetcher.workers() == 0) {
    prefetcher.Stop();
    RewriteEach(names, settings, dictionary, listing);
    return;
  }
  const KeyIndex key_index(dictionary);
  std::optional<DeferredClose> closer;
  if (shares.keep_open) closer.emplace(shares.in_flight);
  bool written = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    BetweenFiles(written);
    const runtime::FatalSubject affected(names[i], runtime::Role::kRewrite);
    PrefetchedFile file = prefetcher.Take(i);
    if (file.streamed) {
      RewriteFile(names[i], settings, key_index, &listing);
    } else {
      CommitPrefetched(names[i], file, &listing);
      if (closer) closer->Close(std::exchange(file.kept_open, -1));
    }
    prefetcher.Release(i, std::move(file));
    written = true;
  }
  prefetcher.Stop();
  if (written) FlushToDisk();
}

}  // namespace

std::vector<std::string> SourceFilesOfDirectory() {
  return SourceFiles(nullptr);
}

std::vector<std::string> FindSourceFiles() {
  console::ClrScr();
  return SourceFilesOfDirectory();
}

long long RewriteFile(const std::string& file_name, const Settings& settings,
                      const Dictionary& dictionary,
                      const dos::DirectoryListing* listing) {
  return RewriteFile(file_name, settings, KeyIndex(dictionary), listing);
}

long long RewriteFile(const std::string& file_name, const Settings& settings,
                      const KeyIndex& key_index,
                      const dos::DirectoryListing* listing) {
  dos::TextFile source;
  dos::TextFile target;
  Open(file_name, source, target, listing);
  const long long line_count = RunPass(source, target, settings, key_index);
  WriteLineCount(line_count);
  PutWorkFileInPlace(source, target);
  return line_count;
}

BatchOptions DefaultBatchOptions() {
  // A test's fault hook counts the operations of one file after another.
  if (runtime::FaultHookInstalled()) return BatchOptions{};
  return BatchOptions{DefaultWorkers(), kDefaultBudget, FreesBlocksSlowly(".")};
}

void RunBatch(const Settings& settings, const Dictionary& dictionary) {
  RunBatch(settings, dictionary, DefaultBatchOptions());
}

void RunBatch(const Settings& settings, const Dictionary& dictionary,
              const BatchOptions& options) {
  // Taken before the search, so that the names found are not another
  // program's work in progress.
  const dos::DirectoryLocks locks(".");
  console::ClrScr();
  std::vector<std::uint64_t> sizes;
  const std::vector<std::string> names = SourceFiles(&sizes);
  // The run looks up TEMP.PAS and each name a few times: from one listing
  // of the directory, not from a scan for every lookup.
  const dos::DirectoryListing listing;
  if (options.workers == 0 || names.size() < 2) {
    RewriteEach(names, settings, dictionary, listing);
  } else {
    RewriteReadAhead(names, sizes, settings, dictionary, listing, options);
  }
  console::Flush();
}
