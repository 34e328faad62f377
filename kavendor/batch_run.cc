#include "kavendor/batch_run.h"

#include <cstdint>
#include <utility>

#include "console/console.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "read_ahead/deferred_close.h"
#include "read_ahead/jobs.h"
#include "read_ahead/read_ahead.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/run_sources.h"
#include "rewrite/source_rewrite.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "text/cp437.h"
#include "ui/line_count.h"

namespace kavendor {

namespace {

using runtime::Status;

// The screen of a run: each file's name once it is open, its line count
// once its lines are written.
const rewrite::Progress kOnTheScreen{
    [](std::string_view name) {
      console::Write("Bearbeite : ");
      console::Write(cp437::FromHostName(name));
    },
    ui::WriteLineCount};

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
                   const rewrite::TextTransform& transform,
                   const dos::DirectoryListing& listing, dos::Disk& disk) {
  bool written = false;
  for (const std::string& name : names) {
    KAV_RETURN_IF_ERROR(BetweenFiles(written, disk));
    KAV_RETURN_IF_ERROR(AboutTheFile(runtime::CatchOutOfMemory([&] {
                                       return RewriteStreamed(name, transform,
                                                              &listing, disk);
                                     }),
                                     name));
    written = true;
  }
  return written ? FlushToDisk(disk) : Status();
}

// Workers read and rewrite the next files into memory while this thread
// commits one after another in order.
Status RewriteReadAhead(const std::vector<std::string>& names,
                        const std::vector<std::uint64_t>& sizes,
                        const rewrite::TextTransform& transform,
                        const BatchOptions& options) {
  dos::Disk& disk = *options.disk;
  const read_ahead::NewTextJob job(
      [&transform](std::size_t) -> const rewrite::TextTransform& {
        return transform;
      },
      /*rewrites=*/true);
  read_ahead::ReadAhead ahead(
      names, sizes, job,
      {options.workers, options.budget, options.close_replaced_later, &disk});
  // The run looks up TEMP.PAS and each name a few times: from one listing
  // of the directory, which the workers share, not from a scan for every
  // lookup.
  const dos::DirectoryListing& listing = *ahead.ListingOf(0);
  if (ahead.workers() == 0) {
    ahead.Stop();
    return RewriteEach(names, transform, listing, disk);
  }
  bool written = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    KAV_RETURN_IF_ERROR(BetweenFiles(written, disk));
    KAV_RETURN_IF_ERROR(AboutTheFile(
        runtime::CatchOutOfMemory([&] {
          read_ahead::Ahead file = ahead.Take(i);
          if (file.left) {
            KAV_RETURN_IF_ERROR(
                RewriteStreamed(names[i], transform, &listing, disk));
          } else {
            rewrite::SourceRewrite commit(disk, &listing);
            KAV_RETURN_IF_ERROR(
                rewrite::CommitMadeAhead(commit, file.made, kOnTheScreen));
          }
          ahead.Release(i, std::move(file));
          return Status();
        }),
        names[i]));
    written = true;
  }
  ahead.Stop();
  return written ? FlushToDisk(disk) : Status();
}

}  // namespace

Status RewriteStreamed(const std::string& file_name,
                       const rewrite::TextTransform& transform,
                       const dos::DirectoryListing* listing, dos::Disk& disk) {
  rewrite::SourceRewrite rewrite(disk, listing);
  return AboutTheFile(
      rewrite::RewriteStreaming(rewrite, file_name, transform, kOnTheScreen),
      file_name);
}

Status RewriteFile(const std::string& file_name,
                   const engine::Settings& settings,
                   const dictionary::Dictionary& dictionary, dos::Disk& disk) {
  const dictionary::KeyIndex key_index(dictionary);
  return RewriteStreamed(file_name,
                         rewrite::LinePassTransform(settings, key_index),
                         nullptr, disk);
}

BatchOptions DefaultBatchOptions(dos::Disk& disk) {
  // A test's disk counts the operations of one file after another.
  if (disk.InOrder()) return BatchOptions{.disk = &disk};
  return BatchOptions{read_ahead::DefaultWorkers(), kDefaultBudget,
                      read_ahead::FreesBlocksSlowly("."), &disk};
}

Status RunBatch(const engine::Settings& settings,
                const dictionary::Dictionary& dictionary,
                const BatchOptions& options) {
  // Taken before the search, so that the names found are not another
  // program's work in progress.
  dos::DirectoryLocks locks;
  KAV_RETURN_IF_ERROR(locks.Add("."));
  console::ClrScr();
  std::vector<std::uint64_t> sizes;
  const std::vector<std::string> names = rewrite::RunSources(&sizes);
  // The lookups of the run ask for the current directory, which it does
  // not change, once.
  const dos::WorkingDirectoryFixed here;
  const dictionary::KeyIndex key_index(dictionary);
  const rewrite::LinePassTransform transform(settings, key_index);
  Status status = options.workers == 0 || names.size() < 2
                      ? RewriteEach(names, transform, dos::DirectoryListing(),
                                    *options.disk)
                      : RewriteReadAhead(names, sizes, transform, options);
  if (status.ok()) console::Flush();
  return status;
}

}  // namespace kavendor
