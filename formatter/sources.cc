#include "formatter/sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "dos/files.h"
#include "project/changed_lines.h"
#include "project/settings_lookup.h"
#include "project/source_walk.h"
#include "rewrite/run_sources.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

namespace formatter {

namespace {

using runtime::Status;

std::uint64_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size)
                                        : 0;
}

// A name a walk found that the DOS paths of the program cannot name: a
// backslash or a colon in it would be taken for a separator or a drive.
bool Unnameable(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view own =
      std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  return own.find_first_of("\\:") != std::string_view::npos;
}

// Whether a path climbs out of where it starts with "..".
bool Climbs(const std::filesystem::path& path) {
  return std::any_of(path.begin(), path.end(),
                     [](const std::filesystem::path& n) { return n == ".."; });
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What a diff calls the file named given, found at host.  GNU patch takes
// no absolute name and none that climbs with "..", and finds a name by its
// exact spelling, where the formatter takes DOS paths found whatever their
// case.  So: the name given where patch -p0 finds the file by it; else the
// file's path relative to the current directory, where it lies in or below
// it; else the name given, which patch -p0 does not apply from here.
std::string DiffNameOf(const std::string& given, const std::string& host) {
  namespace fs = std::filesystem;
  const fs::path named(given);
  // A name the walk joined is the host's path itself.
  if (named.is_relative() && !Climbs(named) &&
      (given == host || SameFile(given, host))) {
    return given;
  }
  // The current directory is a real path: so is the file's directory here,
  // which may have been named through a link.
  std::error_code error;
  const fs::path cwd = fs::current_path(error);
  const fs::path file = cwd / host;
  const fs::path real_dir = fs::weakly_canonical(file.parent_path(), error);
  if (error) return given;
  const fs::path relative =
      (real_dir / file.filename()).lexically_relative(cwd);
  return relative.empty() || Climbs(relative) ? given : relative.string();
}

class Collector {
 public:
  Collector(const Options& options, KeywordFiles& keywords,
            std::vector<Source>& sources, SetupFailure& setup)
      : options_(options),
        keywords_(keywords),
        sources_(sources),
        setup_(setup),
        lookup_(SettingsLookupOf(options)) {}

  void Collect() {
    if (!options_.keys_file.empty()) {
      // Named for every file: it must be there before anything is done.
      const KeyIndex* index = nullptr;
      const Status keys = keywords_.For(nullptr, index);
      if (!keys.ok()) {
        SetUpReport(runtime::ReportOf(keys), keys.code());
        return;
      }
    }
    if (!ResolveChanges()) return;
    std::vector<std::string> names = options_.names;
    if (names.empty())
      names = changes_ ? changed_files_ : rewrite::RunSources();
    for (const std::string& name : names) Add(name);
    for (const std::string& bad : lookup_.BadFiles()) SetUp(bad, 2);
    if (!options_.lines.empty() && sources_.size() != 1) {
      SetUp("--lines needs one file or standard input", 2);
    }
    if (setup_.status != 0) return;  // nothing is done: git need not run
    for (Source& source : sources_) Complete(source);
  }

 private:
  // A line of the report, without the program's name.
  void SetUp(const std::string& line, int status) {
    SetUpReport("kavendor: " + line + "\n", status);
  }
  void SetUpReport(const std::string& report, int status) {
    setup_.report += report;
    if (setup_.status == 0) setup_.status = status;
  }

  bool ResolveChanges() {
    if (!options_.changed_since) return true;
    base_ = project::ResolveChangedBase(*options_.changed_since);
    if (!base_.error.empty()) {
      SetUp("--changed: " + base_.error, 2);
      return false;
    }
    changes_ = true;
    if (!options_.names.empty()) return true;
    project::ChangedFiles files = project::ChangedSourceFiles(base_);
    if (!files.error.empty()) {
      SetUp("--changed: " + files.error, 2);
      return false;
    }
    // The formatter chooses these files itself, as a walk does: what the
    // settings exclude from a walk stays out.
    for (std::string& file : files.files) {
      if (!project::WalkPassesOver(file, lookup_)) {
        changed_files_.push_back(std::move(file));
      }
    }
    return true;
  }

  void Add(const std::string& name) {
    if (name == kStandardInput) {
      Source source;
      source.name = name;
      source.standard_input = true;
      source.shown = options_.stdin_name.empty() ? std::string("standard input")
                                                 : options_.stdin_name;
      source.diff_name =
          options_.stdin_name.empty()
              ? name
              : DiffNameOf(options_.stdin_name, options_.stdin_name);
      settings_.push_back(lookup_
                              .ForFile(options_.stdin_name.empty()
                                           ? "./-"
                                           : options_.stdin_name)
                              .settings);
      sources_.push_back(std::move(source));
      return;
    }
    // A name is a DOS path, found whatever the case of its letters; only a
    // directory is walked, as the host names it.
    std::string host;
    const int resolved = dos::ResolvePath(name, host);
    struct stat st;
    if (resolved != runtime::kOk || ::stat(host.c_str(), &st) != 0) {
      Source missing;
      missing.name = missing.shown = missing.host = missing.diff_name = name;
      missing.failure =
          Status(resolved != runtime::kOk ? resolved : runtime::kFileNotFound,
                 runtime::steps::kOpen);
      settings_.emplace_back();
      sources_.push_back(std::move(missing));
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      Source file;
      file.name = file.shown = name;
      file.host = host;
      file.diff_name = DiffNameOf(name, host);
      file.size = static_cast<std::uint64_t>(st.st_size);
      project::SettingsFileResult governing = lookup_.ForFile(host);
      settings_.push_back(std::move(governing.settings));
      sources_.push_back(std::move(file));
      return;
    }
    struct stat as_named;
    const std::string walked =
        ::stat(name.c_str(), &as_named) == 0 ? name : host;
    for (project::SourceEntry& entry :
         project::WalkSources({walked}, lookup_)) {
      Source source;
      source.name = source.shown = source.host = entry.path;
      source.diff_name = DiffNameOf(entry.path, entry.path);
      switch (entry.kind) {
        case project::SourceEntry::Kind::kFile:
          source.size = SizeOf(entry.path);
          if (entry.path != name && Unnameable(entry.path)) {
            source.failure_line = entry.path +
                                  ": a name holding \\ or : is not formatted "
                                  "(it would be read as a DOS path)";
          }
          break;
        case project::SourceEntry::Kind::kMissing:
          source.failure =
              Status(runtime::kFileNotFound, runtime::steps::kOpen);
          break;
        case project::SourceEntry::Kind::kError:
          source.failure_line = entry.message;
          break;
      }
      settings_.push_back(std::move(entry.settings));
      sources_.push_back(std::move(source));
    }
  }

  // The settings, the keyword lookup and the lines of source (the one at
  // the same place in settings_).
  void Complete(Source& source) {
    const std::size_t i = static_cast<std::size_t>(&source - sources_.data());
    const project::FileSettings* file = settings_[i].get();
    source.settings = SettingsOf(options_.given, file);
    const Status keys = keywords_.For(file, source.keys);
    if (!keys.ok() && source.failure.ok()) source.failure = keys;
    if (!options_.lines.empty()) {
      source.lines_only = true;
      source.lines = project::MergeLineRanges(options_.lines);
    } else if (changes_ && !source.standard_input && source.failure.ok() &&
               source.failure_line.empty()) {
      project::ChangedLines changed =
          project::ChangedLinesOf(base_, source.host);
      source.lines_only = true;
      source.lines = std::move(changed.ranges);
      if (!changed.error.empty()) source.failure_line = changed.error;
    }
  }

  const Options& options_;
  KeywordFiles& keywords_;
  std::vector<Source>& sources_;
  SetupFailure& setup_;
  project::SettingsLookup lookup_;
  // The settings file of each source, at the same place.
  std::vector<std::shared_ptr<const project::FileSettings>> settings_;
  bool changes_ = false;
  project::ChangedBase base_;
  std::vector<std::string> changed_files_;
};

}  // namespace

void CollectSources(const Options& options, KeywordFiles& keywords,
                    std::vector<Source>& sources, SetupFailure& setup) {
  Collector(options, keywords, sources, setup).Collect();
}

}  // namespace formatter
