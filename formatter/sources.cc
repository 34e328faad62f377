#include "formatter/sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "dos/files.h"
#include "dos/missing_path.h"
#include "formatter/source_text.h"
#include "project/changed_lines.h"
#include "project/source_walk.h"
#include "runtime/cores.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "settings/settings_lookup.h"
#include "settings/style_rules.h"

namespace formatter {

namespace {

using runtime::Status;

std::uint64_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size)
                                        : 0;
}

// Whether a file a walk found lies where the DOS paths of the program
// cannot name it: its own name holding a backslash or a colon, or a
// directory below the walked one a backslash (a colon there is no drive).
// prefix: what the walk's paths begin with (project::WalkedPrefix).
bool UnnameableBelow(const std::string& path, const std::string& prefix) {
  const std::size_t slash = path.rfind('/');
  const std::size_t below =
      prefix.empty() ? 0
                     : std::min(prefix.size() + (prefix.ends_with('/') ? 0 : 1),
                                path.size());
  return dos::Unnameable(
             path.substr(slash == std::string::npos ? 0 : slash + 1)) ||
         (slash != std::string::npos && slash > below &&
          path.substr(below, slash - below).find('\\') != std::string::npos);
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
  // A name the walk joined is the host's path itself.  Without a "./" in
  // front, which git apply refuses.
  if (named.is_relative() && !Climbs(named) &&
      (given == host || SameFile(given, host))) {
    return named.lexically_normal().string();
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

// What a walk found: the size (a stat of its path) of each file (files[i])
// and, for a diff, the name its diff calls each.  The tree's files one
// after another took a third of the time before the first of them was
// formatted, so they are shared among a few threads where there are many;
// without a diff those threads allocate nothing, and leave no memory of
// their own to the workers that follow them.
void SizeAndNameForDiffs(std::span<Source> walked,
                         const std::vector<bool>& files, bool diffs) {
  constexpr std::size_t kFilesAThread = 512;
  constexpr unsigned kMostThreads = 8;
  const auto complete = [&walked, &files, diffs](std::span<Source> part) {
    for (Source& source : part) {
      if (diffs) source.diff_name = DiffNameOf(source.name, source.name);
      if (files[static_cast<std::size_t>(&source - walked.data())]) {
        source.size = SizeOf(source.name);
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(
      {walked.size() / kFilesAThread, runtime::UsableCores(), kMostThreads});
  if (threads < 2) {
    complete(walked);
    return;
  }
  const std::size_t each = (walked.size() + threads - 1) / threads;
  std::vector<std::jthread> started;
  try {
    for (std::size_t from = each; from < walked.size(); from += each) {
      started.emplace_back(
          complete, walked.subspan(from, std::min(each, walked.size() - from)));
    }
  } catch (const std::system_error&) {
    // No more threads: the rest here, after the part of those made.
    const std::size_t done = each * (started.size() + 1);
    if (done < walked.size()) complete(walked.subspan(done));
  }
  complete(walked.first(std::min(each, walked.size())));
}

class Collector {
 public:
  Collector(const Options& options, settings::KeywordFiles& keywords,
            std::vector<Source>& sources, SetupFailure& setup)
      : options_(options),
        keywords_(keywords),
        sources_(sources),
        setup_(setup),
        lookup_(settings::SettingsLookup::Of(options.settings)) {
    std::error_code error;
    cwd_length_ = std::filesystem::current_path(error).string().size();
  }

  void Collect() {
    const SetupFailure start = settings::CheckSetup(
        "kavendor", lookup_, keywords_, options_.settings.given);
    if (start.status != 0) {
      SetUpReport(start.report, start.status);
      return;
    }
    if (!ResolveChanges()) return;
    std::vector<std::string> names = options_.names;
    if (names.empty()) {
      names = changes_ ? changed_files_ : std::vector<std::string>{"."};
    }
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
      // Without a name: the settings of the current directory.
      Governed(source, options_.stdin_name);
      return;
    }
    // A name is a DOS path, found whatever the case of its letters; only a
    // directory is walked, as the host names it.
    std::string host;
    const int resolved = dos::ResolvePath(name, host);
    struct stat st;
    if (resolved != runtime::kOk || ::stat(host.c_str(), &st) != 0) {
      AddMissing(name, resolved);
    } else if (!S_ISDIR(st.st_mode)) {
      Source file;
      file.named = !changes_ || !options_.names.empty();
      file.name = file.shown = name;
      file.host = host;
      file.diff_name = DiffNameOf(name, host);
      file.size = static_cast<std::uint64_t>(st.st_size);
      Governed(file, host);
    } else {
      struct stat as_named;
      AddWalked(name, ::stat(name.c_str(), &as_named) == 0 ? name : host);
    }
  }

  // A name that names nothing, as a DOS path; where the status's report
  // would not tell why, a line of its own does.
  void AddMissing(const std::string& name, int resolved) {
    Source missing;
    missing.name = missing.shown = missing.host = missing.diff_name = name;
    const dos::PathProblem problem =
        dos::WhyNotFound(name, resolved, cwd_length_);
    if (!problem.line.empty()) {
      missing.failure_line = problem.line;
      missing.failure_code = problem.code;
    } else {
      missing.failure =
          Status(resolved != runtime::kOk ? resolved : runtime::kFileNotFound,
                 runtime::steps::kOpen);
    }
    settings_.emplace_back();
    sources_.push_back(std::move(missing));
  }

  // The files of the directory name, walked as walked names it.
  void AddWalked(const std::string& name, const std::string& walked) {
    const std::string prefix = project::WalkedPrefix(walked);
    const std::size_t first = sources_.size();
    std::vector<project::SourceEntry> entries =
        project::WalkSources({walked}, lookup_, options_.settings.given);
    sources_.reserve(first + entries.size());
    settings_.reserve(first + entries.size());
    std::vector<bool> files;
    files.reserve(entries.size());
    for (project::SourceEntry& entry : entries) {
      Source source;
      source.shown = source.host = entry.path;
      switch (entry.kind) {
        case project::SourceEntry::Kind::kFile:
          if (entry.path != name && UnnameableBelow(entry.path, prefix)) {
            source.failure_line = entry.path + std::string(dos::kUnnameable);
          } else if (dos::TooLong(entry.path, cwd_length_)) {
            source.failure_line = dos::TooLongLine(entry.path);
            source.failure_code = runtime::kPathNotFound;
          }
          break;
        case project::SourceEntry::Kind::kMissing:
          source.failure =
              Status(runtime::kFileNotFound, runtime::steps::kOpen);
          break;
        case project::SourceEntry::Kind::kError:
          source.failure_line = entry.message;
          source.failure_code = runtime::FromErrno(entry.error_number, 2);
          break;
      }
      files.push_back(entry.kind == project::SourceEntry::Kind::kFile);
      source.name = std::move(entry.path);
      settings_.push_back(std::move(entry.settings));
      sources_.push_back(std::move(source));
    }
    SizeAndNameForDiffs(std::span(sources_).subspan(first), files,
                        options_.mode == Mode::kDiff);
  }

  // Adds source with the settings file that governs the file at path; where
  // that cannot be told, why is its failure.
  void Governed(Source& source, const std::string& path) {
    settings::SettingsFileResult governing = lookup_.ForFile(path);
    if (!governing.error.empty()) source.failure_line = governing.error;
    settings_.push_back(std::move(governing.settings));
    sources_.push_back(std::move(source));
  }

  // The settings, the keyword lookup and the lines of source (the one at
  // the same place in settings_).
  void Complete(Source& source) {
    const std::size_t i = static_cast<std::size_t>(&source - sources_.data());
    const settings::FileSettings* file = settings_[i].get();
    const settings::GivenSettings resolved = settings::SettingsFor(
        file != nullptr ? &file->given : nullptr, options_.settings.given);
    source.settings = resolved.values;
    // Told once, before anything is done, as a bad settings file is.
    const std::string refusal = settings::ClassicStageRefusal(resolved);
    if (!refusal.empty() && refused_.insert(refusal).second) SetUp(refusal, 2);
    const settings::KeywordLookup keys =
        keywords_.For(resolved.values.keys_file);
    source.keys = keys.index;
    if (!keys.ok() && source.failure.ok() && source.failure_line.empty()) {
      source.failure = keys.status;
      if (!keys.told.empty()) {
        source.failure_line = keys.told;
        source.failure_code = keys.status.code();
      }
    }
    if (source.settings.style == settings::Style::kStructured &&
        source.size > kLargestStructured && source.failure.ok() &&
        source.failure_line.empty()) {
      source.failure_line = TooLargeForStructured(source.shown);
      source.failure_code = runtime::kNotEnoughMemory;
    }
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
  settings::KeywordFiles& keywords_;
  std::vector<Source>& sources_;
  SetupFailure& setup_;
  settings::SettingsLookup lookup_;
  // The settings file of each source, at the same place.
  std::vector<std::shared_ptr<const settings::FileSettings>> settings_;
  std::size_t cwd_length_ = 0;
  bool changes_ = false;
  project::ChangedBase base_;
  std::vector<std::string> changed_files_;
  std::set<std::string> refused_;  // the settings' refusals told
};

}  // namespace

void CollectSources(const Options& options, settings::KeywordFiles& keywords,
                    std::vector<Source>& sources, SetupFailure& setup) {
  Collector(options, keywords, sources, setup).Collect();
}

}  // namespace formatter
