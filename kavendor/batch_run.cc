#include "kavendor/batch_run.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "console/console.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "engine/line_pass.h"
#include "kavendor/deferred_close.h"
#include "kavendor/descriptor_shares.h"
#include "kavendor/prefetch.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/run_sources.h"
#include "rewrite/source_rewrite.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "text/cp437.h"
#include "ui/line_count.h"

namespace {

using runtime::Status;

// The screen of a run: each file's name once it is open, its line count
// once its lines are written.
const rewrite::Progress kOnTheScreen{
    [](std::string_view name) {
      console::Write("Bearbeite : ");
      console::Write(cp437::FromHostName(name));
    },
    WriteLineCount};

Status AboutTheFile(Status status, const std::string& name) {
  return std::move(status).About(name, rewrite::RewriteAdvice(),
                                 rewrite::kWorkFile);
}

// The files rewritten are on the disk before the menu comes back or the
// program ends at a break.
Status FlushToDisk(dos::Disk& disk) {
  return Status(dos::FlushFileSystem(".", disk), runtime::steps::kClose)
      .About("", rewrite::FlushAdvice());
}

// Between two files: what is written reaches the disk before a break ends
// the program.
Status BetweenFiles(bool written, dos::Disk& disk) {
  if (written && runtime::signals::PendingBreak() != 0) {
    KAV_RETURN_IF_ERROR(FlushToDisk(disk));
  }
  console::HonourBreak();
  return {};
}

Status RewriteEach(const std::vector<std::string>& names,
                   const Settings& settings, const Dictionary& dictionary,
                   const dos::DirectoryListing& listing, dos::Disk& disk) {
  const KeyIndex key_index(dictionary);
  bool written = false;
  for (const std::string& name : names) {
    KAV_RETURN_IF_ERROR(BetweenFiles(written, disk));
    KAV_RETURN_IF_ERROR(AboutTheFile(runtime::CatchOutOfMemory([&] {
      return RewriteFile(name, settings, key_index, &listing, disk);
    }), name));
    written = true;
  }
  return written ? FlushToDisk(disk) : Status();
}

Status RewriteReadAhead(const std::vector<std::string>& names,
                        const std::vector<std::uint64_t>& sizes,
                        const Settings& settings, const Dictionary& dictionary,
                        const dos::DirectoryListing& listing,
                        const BatchOptions& options) {
  dos::Disk& disk = *options.disk;
  const DescriptorShares shares =
      ShareFreeDescriptors(options.workers, options.close_replaced_later);
  Prefetcher prefetcher(names, sizes, settings, dictionary, &listing, shares,
                        options.budget, disk);
  if (prefetcher.workers() == 0) {
    prefetcher.Stop();
    return RewriteEach(names, settings, dictionary, listing, disk);
  }
  const KeyIndex key_index(dictionary);
  std::optional<DeferredClose> closer;
  if (shares.keep_open) closer.emplace(shares.in_flight);
  bool written = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    KAV_RETURN_IF_ERROR(BetweenFiles(written, disk));
    KAV_RETURN_IF_ERROR(AboutTheFile(runtime::CatchOutOfMemory([&] {
      PrefetchedFile file = prefetcher.Take(i);
      if (file.streamed) {
        KAV_RETURN_IF_ERROR(
            RewriteFile(names[i], settings, key_index, &listing, disk));
      } else {
        rewrite::SourceRewrite commit(disk, &listing);
        KAV_RETURN_IF_ERROR(
            rewrite::CommitMadeAhead(commit, file.text, kOnTheScreen));
        if (closer) closer->Close(std::exchange(file.text.open_descriptor, -1));
      }
      prefetcher.Release(i, std::move(file));
      return Status();
    }), names[i]));
    written = true;
  }
  prefetcher.Stop();
  return written ? FlushToDisk(disk) : Status();
}

}  // namespace

std::vector<std::string> FindSourceFiles() {
  console::ClrScr();
  return rewrite::RunSources();
}

Status RewriteFile(const std::string& file_name, const Settings& settings,
                   const KeyIndex& key_index,
                   const dos::DirectoryListing* listing, dos::Disk& disk) {
  rewrite::SourceRewrite rewrite(disk, listing);
  LinePass pass(settings, key_index);
  return AboutTheFile(
      rewrite::RewriteStreaming(rewrite, file_name, pass, kOnTheScreen),
      file_name);
}

Status RewriteFile(const std::string& file_name, const Settings& settings,
                   const Dictionary& dictionary, dos::Disk& disk) {
  return RewriteFile(file_name, settings, KeyIndex(dictionary), nullptr, disk);
}

BatchOptions DefaultBatchOptions(dos::Disk& disk) {
  // A test's disk counts the operations of one file after another.
  if (disk.InOrder()) return BatchOptions{.disk = &disk};
  return BatchOptions{DefaultWorkers(), kDefaultBudget, FreesBlocksSlowly("."),
                      &disk};
}

Status RunBatch(const Settings& settings, const Dictionary& dictionary,
                const BatchOptions& options) {
  // Taken before the search, so that the names found are not another
  // program's work in progress.
  dos::DirectoryLocks locks;
  KAV_RETURN_IF_ERROR(locks.Add("."));
  console::ClrScr();
  std::vector<std::uint64_t> sizes;
  const std::vector<std::string> names = rewrite::RunSources(&sizes);
  // The run looks up TEMP.PAS and each name a few times: from one listing
  // of the directory, not from a scan for every lookup.
  const dos::DirectoryListing listing;
  const Status status =
      options.workers == 0 || names.size() < 2
          ? RewriteEach(names, settings, dictionary, listing, *options.disk)
          : RewriteReadAhead(names, sizes, settings, dictionary, listing,
                             options);
  if (status.ok()) console::Flush();
  return status;
}
