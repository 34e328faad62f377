#include "kavendor/formatter_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/dir_lock.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "engine/line_pass.h"
#include "engine/settings.h"
#include "kavendor/batch_run.h"
#include "rewrite/file_pass.h"
#include "rewrite/source_rewrite.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "runtime/standard_streams.h"
#include "runtime/status.h"
#include "runtime/steps.h"
#include "startup/command_line.h"

namespace {

using runtime::Status;
namespace steps = runtime::steps;

constexpr std::string_view kStandardInput = "-";
constexpr const char* kStartKeys = "TP.KEY";
constexpr const char* kFallbackKeys = "C:\\tp\\daten\\tp.key";

Settings SettingsOf(const kavendor::FormatterOptions& o) {
  Settings e;
  e.case_mode = o.case_mode;
  e.indent = o.indent;
  e.compact = o.compact;
  e.convert_umlauts = o.umlauts;
  return e;
}

// True when the file was loaded; false when it cannot be opened and need
// not be.
bool LoadOrFail(Dictionary& dictionary, const std::string& file,
                bool must_open) {
  const KeysLoaded load = LoadKeysWithoutWriteBack(dictionary, file);
  const auto fail = [&file](int code) {
    runtime::Fatal(
        Status(code, steps::kReadKeys).About(file, runtime::Role::kKeys));
  };
  switch (load.result) {
    case LoadResult::kRead:
      return true;
    case LoadResult::kNotOpened:
      if (must_open) fail(load.open_error);
      return false;
    case LoadResult::kTooMany:
      // A dictionary without the user's words would give another text
      // than the menu, which refuses such a file.
      fail(runtime::kNotEnoughMemory);
      return false;
    case LoadResult::kFailed:
      runtime::Fatal(load.status);
  }
  return false;
}

// --keys, else TP.KEY found as at start-up.  Without any keyword file the
// dictionary stays empty: the words keep the case mode's spelling.
void LoadKeys(const kavendor::FormatterOptions& o, Dictionary& dictionary) {
  if (!o.keys_file.empty()) {
    LoadOrFail(dictionary, o.keys_file, true);
  } else if (!LoadOrFail(dictionary, kStartKeys, false)) {
    LoadOrFail(dictionary, kFallbackKeys, false);
  }
}

Status OpenSource(dos::TextFile& in, const std::string& name) {
  if (name == kStandardInput) {
    in.AssignDescriptor(STDIN_FILENO, false, "standard input");
    return {};
  }
  in.Assign(name);
  return {in.Reset(), steps::kOpen};
}

// The pass and the text behind it, as the menu's run writes them.
Status FormatText(dos::TextFile& in, dos::TextFile& out, const Settings& e,
                  const KeyIndex& key_index) {
  LinePass pass(e, key_index);
  KAV_RETURN_IF_ERROR(rewrite::RunPass(in, out, pass));
  KAV_RETURN_IF_ERROR(rewrite::CopyRest(in, out));
  KAV_RETURN_IF_ERROR(Status(in.Close(), steps::kClose));
  return {out.Close(), steps::kTranslateLine};
}

Status ToStdout(const std::string& name, const Settings& e,
                const KeyIndex& key_index) {
  dos::TextFile in;
  dos::TextFile out;
  KAV_RETURN_IF_ERROR(OpenSource(in, name));
  // The new text would go to /dev/null and the program end as if done.
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    return {runtime::kDiskWrite, steps::kTranslateLine};
  }
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
  return FormatText(in, out, e, key_index);
}

// Holds the bytes written to it against a file's bytes as they come, so that
// a check keeps no more than a buffer of either in memory.  A read that
// fails is a failure of the check (kDiskRead at Processfile).
class Comparison {
 public:
  // The file as it was opened for the pass (same device and inode), opened
  // again without waiting on anything but an ordinary file.
  explicit Comparison(const dos::TextFile& original)
      : fd_(::open(original.HostPath().c_str(),
                   O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st;
    failed_ = fd_ < 0 || ::fstat(fd_, &st) != 0 ||
              st.st_dev != original.Opened().st_dev ||
              st.st_ino != original.Opened().st_ino;
  }
  ~Comparison() {
    if (fd_ >= 0) ::close(fd_);
  }
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  void Take(std::string_view bytes) {
    while (!failed_ && !differs_ && !bytes.empty()) {
      const std::size_t n = Read(std::min(bytes.size(), buffer_.size()));
      if (n == 0 || std::memcmp(buffer_.data(), bytes.data(), n) != 0) {
        differs_ = true;
      }
      bytes.remove_prefix(n);
    }
  }

  // Whether what was written differs from the whole file.
  Status Differs(bool& differs) {
    if (!failed_ && !differs_ && Read(1) != 0) differs_ = true;  // longer
    differs = differs_;
    return {failed_ ? runtime::kDiskRead : runtime::kOk, steps::kProcessFile};
  }

 private:
  // Reads up to n bytes of the file into the buffer; 0 at its end.
  std::size_t Read(std::size_t n) {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) {
        failed_ = true;
        return 0;
      }
    }
  }

  int fd_;
  bool failed_ = false;
  bool differs_ = false;
  std::array<char, 8192> buffer_;
};

Status WouldChange(const std::string& name, const Settings& e,
                   const KeyIndex& key_index, bool& differs) {
  dos::TextFile in;
  dos::TextFile out;
  KAV_RETURN_IF_ERROR(OpenSource(in, name));
  Comparison comparison(in);
  out.AssignSink([&comparison](std::string_view b) { comparison.Take(b); },
                 "memory");
  KAV_RETURN_IF_ERROR(FormatText(in, out, e, key_index));
  return comparison.Differs(differs);
}

// The name of a file that would change, on standard output.  A name that
// cannot reach it is a failure: status 1 without the names would tell a
// script that files are to change and not which.
Status NameFileToChange(const std::string& name) {
  if (runtime::ClosedAtStart(STDOUT_FILENO) ||
      std::printf("%s\n", name.c_str()) < 0 || std::fflush(stdout) != 0) {
    return Status(runtime::kDiskWrite, steps::kTranslateLine)
        .About("standard output", runtime::Role::kNone);
  }
  return {};
}

std::string Shown(const std::string& name) {
  return name == kStandardInput ? "standard input" : name;
}

int CheckFiles(const std::vector<std::string>& names, const Settings& e,
               const KeyIndex& key_index) {
  bool any = false;
  for (const std::string& name : names) {
    bool differs = false;
    // For a report that does not come as a status: memory running out.
    const runtime::FatalSubject subject(Shown(name), runtime::Role::kReadOnly);
    runtime::Check(WouldChange(name, e, key_index, differs)
                       .About(Shown(name), runtime::Role::kReadOnly));
    if (!differs) continue;
    any = true;
    runtime::Check(NameFileToChange(name));
  }
  return any ? 1 : 0;
}

// The file is rewritten through TEMP.PAS beside it, under its directory's
// lock, as a run of the menu rewrites the files of the current directory;
// the name keeps its spelling on disk.  host_dir: the directory's host path.
Status RewriteInPlace(const std::string& name, const Settings& e,
                      const KeyIndex& key_index, std::string& host_dir) {
  dos::DirectoryLocks lock;
  KAV_RETURN_IF_ERROR(lock.AddDirectoryOf(name));
  rewrite::SourceRewrite rewrite;
  LinePass pass(e, key_index);
  KAV_RETURN_IF_ERROR(rewrite::RewriteStreaming(rewrite, name, pass, {}));
  host_dir = dos::DirectoryOf(rewrite.source().HostPath());
  std::printf("Bearbeite : %s%6lld Zeilen\n", name.c_str(), pass.line_count());
  return {};
}

// The files put in place reach the disk before the program ends, as after
// a run of the menu.
void Flush(const std::set<std::string>& host_dirs) {
  for (const std::string& d : host_dirs) {
    runtime::Check(Status(dos::FlushFileSystem(d), steps::kClose)
                       .About("", runtime::Role::kFlush));
  }
}

int InPlace(std::vector<std::string> names, const Settings& e,
            const KeyIndex& key_index) {
  // Ctrl-C and the like end the program between files, never inside one.
  runtime::signals::Install();
  // Without names, the directory is locked before its files are sought, so
  // that the names found are not another program's work in progress.
  dos::DirectoryLocks lock;
  if (names.empty()) {
    runtime::Check(lock.Add("."));
    names = SourceFilesOfDirectory();
  }
  std::set<std::string> written;
  for (const std::string& name : names) {
    if (runtime::signals::PendingBreak() != 0) Flush(written);
    console::HonourBreak();
    std::string host_dir;
    const runtime::FatalSubject subject(name, runtime::Role::kRewrite,
                                        rewrite::WorkFileOf(name));
    runtime::Check(
        RewriteInPlace(name, e, key_index, host_dir)
            .About(name, runtime::Role::kRewrite, rewrite::WorkFileOf(name)));
    written.insert(host_dir);
    std::fflush(stdout);
  }
  Flush(written);
  return 0;
}

}  // namespace

int RunFormatter(kavendor::Action mode,
                 const kavendor::FormatterOptions& options) {
  runtime::UseOneLineReports("kavendor");
  const Settings settings = SettingsOf(options);
  static Dictionary dictionary(kKavendorMaximum);
  LoadKeys(options, dictionary);
  const KeyIndex key_index(dictionary);
  std::vector<std::string> names = options.files;
  switch (mode) {
    case kavendor::Action::kStdout:
      if (names.empty()) names.emplace_back(kStandardInput);
      for (const std::string& name : names) {
        const runtime::FatalSubject subject(Shown(name),
                                            runtime::Role::kReadOnly);
        runtime::Check(ToStdout(name, settings, key_index)
                           .About(Shown(name), runtime::Role::kReadOnly));
      }
      return 0;
    case kavendor::Action::kCheck:
      if (names.empty()) names = SourceFilesOfDirectory();
      return CheckFiles(names, settings, key_index);
    case kavendor::Action::kInPlace:
      return InPlace(std::move(names), settings, key_index);
    case kavendor::Action::kMenu:
      break;
  }
  return 0;
}
