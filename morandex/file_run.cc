#include "morandex/file_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/missing_path.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "morandex/file_names.h"
#include "morandex/listing_advice.h"
#include "morandex/listing_output.h"
#include "morandex/morandex.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/source_rewrite.h"
#include "rewrite/text_transform.h"
#include "runtime/errors.h"
#include "runtime/program_exit.h"
#include "runtime/signals.h"
#include "runtime/steps.h"
#include "settings/given_settings.h"
#include "settings/keyword_files.h"
#include "settings/settings_lookup.h"
#include "settings/setup_check.h"
#include "text/cp437.h"

namespace morandex {

namespace {

using runtime::Status;
namespace steps = runtime::steps;

constexpr const char* kProgram = "morandex";

// The files put in place reach the disk before the next source, as after
// the menu's S.
Status Flushed(const std::string& host_path, const std::string& name) {
  return Status(dos::FlushFileSystem(dos::DirectoryOf(host_path)),
                steps::kClose)
      .About(name, rewrite::FlushAdvice());
}

// A failure of the rewrite, about the source and its work file as the disk
// spells it.
Status AboutTheRewriteOf(const std::string& name, Status status) {
  if (status.ok()) return status;
  return std::move(status).About(
      name, rewrite::RewriteAdvice(),
      cp437::ToUtf8(dos::SpelledOnDisk(rewrite::WorkFileOf(name))));
}

// The source rewritten through TEMP.PAS beside it, under the lock of its
// directory.
Status RewriteSource(const std::string& name, const engine::Settings& settings,
                     const dictionary::KeyIndex& keys) {
  return AboutTheRewriteOf(
      name, runtime::CatchOutOfMemory([&] {
        dos::DirectoryLocks lock;
        KAV_RETURN_IF_ERROR(lock.AddDirectoryOf(name));
        rewrite::SourceRewrite rewrite;
        const rewrite::LinePassTransform transform(settings, keys);
        KAV_RETURN_IF_ERROR(
            rewrite::RewriteStreaming(rewrite, name, transform, {}));
        return Flushed(rewrite.source().HostPath(), name);
      }));
}

// The rewritten source read again and listed to NAME.TXT beside it, under
// the lock of its directory; listing: the listing's name as the disk
// spells it.  A work file of the listing that a failure keeps from its
// place is removed, since the run goes on.
Status WriteListing(const std::string& name,
                    const dictionary::Dictionary& dictionary,
                    std::string& listing) {
  const std::string file_name = ListedName(name);
  dos::DirectoryLocks lock;
  KAV_RETURN_IF_ERROR(lock.AddDirectoryOf(name));
  dos::TextFile source;
  dos::TextFile target;
  source.Assign(name);
  KAV_RETURN_IF_ERROR(Status(source.Reset(), steps::kOpen));
  KAV_RETURN_IF_ERROR(CreateListingFile(ListingName(file_name), source, target,
                                        steps::kOpenAgain));
  Status listed =
      FinishListing(file_name, source, target, dictionary, dos::GetDate());
  if (!listed.ok()) {
    dos::RemoveWorkFile(target);
    return listed;
  }
  listing = cp437::ToUtf8(dos::SpelledOnDisk(ListingName(file_name)));
  return Flushed(source.HostPath(), name);
}

Status ListSource(const std::string& name,
                  const dictionary::Dictionary& dictionary,
                  std::string& listing) {
  return runtime::CatchOutOfMemory(
             [&] { return WriteListing(name, dictionary, listing); })
      .About(name, ListingAdvice());
}

// A source named, as far as it is known before its turn: the settings
// file that governs it, or why it cannot be done.
struct Named {
  std::string name;  // a DOS path, as given
  std::shared_ptr<const settings::FileSettings> settings_file;
  // A failure known before the source is read: reported at its turn, as
  // the status's report or, where set, as this line (without the program's
  // name) with failure_code as the status.
  Status failure;
  std::string failure_line;
  int failure_code = 2;
};

class FilesRun {
 public:
  explicit FilesRun(const settings::SettingsOptions& options)
      : options_(options),
        lookup_(settings::SettingsLookup::Of(options)),
        keywords_(kMorandexCapacity) {
    std::error_code error;
    cwd_length_ = std::filesystem::current_path(error).string().size();
  }

  FilesEnd Go(const std::vector<std::string>& sources);

 private:
  Named Find(const std::string& name);
  Status Take(const Named& named);
  void Tell(const std::string& report, int status);

  const settings::SettingsOptions& options_;
  settings::SettingsLookup lookup_;
  settings::KeywordFiles keywords_;
  std::size_t cwd_length_ = 0;
  int status_ = 0;
  std::set<std::string> told_;  // reports said once only
};

void FilesRun::Tell(const std::string& report, int status) {
  // A keyword file that fails fails every source it serves: said once.
  if (told_.insert(report).second) {
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
  }
  if (status_ == 0) status_ = status;
}

// A name is a DOS path, found whatever the case of its letters, as the
// formatter finds it.
Named FilesRun::Find(const std::string& name) {
  Named named;
  named.name = name;
  std::string host;
  const int resolved = dos::ResolvePath(name, host);
  struct stat st;
  if (resolved != runtime::kOk || ::stat(host.c_str(), &st) != 0) {
    const dos::PathProblem problem =
        dos::WhyNotFound(name, resolved, cwd_length_);
    named.failure_line = problem.line;
    named.failure_code = problem.code;
    if (problem.line.empty()) {
      named.failure =
          Status(resolved != runtime::kOk ? resolved : runtime::kFileNotFound,
                 steps::kOpen);
    }
    return named;
  }
  if (S_ISDIR(st.st_mode)) {
    named.failure_line = name + ": a directory, not a source file";
    named.failure_code = runtime::kAccessDenied;
    return named;
  }
  settings::SettingsFileResult governing = lookup_.ForFile(host);
  named.failure_line = governing.error;
  named.settings_file = std::move(governing.settings);
  return named;
}

// Does the source's work and tells its failure; returns only a failure
// that ends the run.
Status FilesRun::Take(const Named& named) {
  const std::string& name = named.name;
  if (!named.failure_line.empty()) {
    Tell(std::string(kProgram) + ": " + named.failure_line + "\n",
         named.failure_code);
    return {};
  }
  if (!named.failure.ok()) {
    const Status failure = AboutTheRewriteOf(name, named.failure);
    Tell(runtime::ReportOf(failure), failure.code());
    return {};
  }
  const settings::GivenSettings resolved = settings::SettingsFor(
      named.settings_file != nullptr ? &named.settings_file->given : nullptr,
      options_.given);
  const settings::KeywordLookup keys = keywords_.For(resolved.values.keys_file);
  if (!keys.ok()) {
    Tell(keys.Report(kProgram), keys.status.code());
    return {};
  }
  std::string listing;
  Status done = RewriteSource(name, resolved.values, *keys.index);
  if (done.ok()) done = ListSource(name, keys.index->dictionary(), listing);
  if (done.step() == steps::kMemory) return done;
  if (!done.ok()) {
    Tell(runtime::ReportOf(done), done.code());
  } else {
    std::fprintf(stderr, "%s: listing written to %s\n", kProgram,
                 listing.c_str());
    std::fflush(stderr);
  }
  return {};
}

FilesEnd FilesRun::Go(const std::vector<std::string>& sources) {
  const settings::SetupFailure start =
      settings::CheckSetup(kProgram, lookup_, keywords_, options_.given);
  if (start.status != 0) {
    std::fputs(start.report.c_str(), stderr);
    return {start.status, {}};
  }
  std::vector<Named> named;
  named.reserve(sources.size());
  for (const std::string& name : sources) named.push_back(Find(name));
  // A bad settings file stops the run before anything is done, as it stops
  // the formatter's.
  if (!lookup_.BadFiles().empty()) {
    for (const std::string& bad : lookup_.BadFiles()) {
      std::fprintf(stderr, "%s: %s\n", kProgram, bad.c_str());
    }
    return {2, {}};
  }
  // Ctrl-C and the like end the run between sources, never inside one.
  runtime::signals::Install();
  for (const Named& source : named) {
    const Status ran_out = Take(source);
    if (!ran_out.ok()) return {status_, ran_out};
    if (const int requested = runtime::signals::PendingBreak();
        requested != 0) {
      runtime::Exit(status_ != 0 ? status_ : requested);
    }
  }
  return {status_, {}};
}

}  // namespace

FilesEnd RewriteAndList(const settings::SettingsOptions& options,
                        const std::vector<std::string>& sources) {
  return FilesRun(options).Go(sources);
}

}  // namespace morandex
