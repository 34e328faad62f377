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
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/name_list.h"
#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "kavendor/batch_run.h"
#include "rewrite/work_file.h"
#include "runtime/errors.h"
#include "runtime/standard_streams.h"
#include "runtime/signals.h"
#include "runtime/steps.h"

namespace {

constexpr std::string_view kStandardInput = "-";
constexpr const char* kStartKeys = "TP.KEY";
constexpr const char* kFallbackKeys = "C:\\tp\\daten\\tp.key";

Settings SettingsOf(const FormatterOptions& o) {
  Settings e;
  e.case_mode = o.case_mode;
  e.indent = o.indent;
  e.compact = o.compact;
  e.convert_umlauts = o.umlauts;
  e.loaded = true;
  return e;
}

// True when the file was loaded; false when it cannot be opened and need
// not be.
bool LoadOrFail(Dictionary& dictionary, const std::string& file,
                bool must_open) {
  const runtime::FatalSubject subject(file, runtime::Role::kKeys);
  int open_error = runtime::kOk;
  switch (LoadKeysWithoutWriteBack(dictionary, file, &open_error)) {
    case LoadResult::kRead:
      return true;
    case LoadResult::kNotOpened:
      if (must_open) runtime::Fatal(open_error, runtime::steps::kReadKeys);
      return false;
    case LoadResult::kTooMany:
      // A dictionary without the user's words would give another text
      // than the menu, which refuses such a file.
      runtime::Fatal(runtime::kNotEnoughMemory, runtime::steps::kReadKeys);
  }
  return false;
}

// --keys, else TP.KEY found as at start-up.  Without any keyword file the
// dictionary stays empty: the words keep the case mode's spelling.
void LoadKeys(const FormatterOptions& o, Dictionary& dictionary) {
  if (!o.keys_file.empty()) {
    LoadOrFail(dictionary, o.keys_file, true);
  } else if (!LoadOrFail(dictionary, kStartKeys, false)) {
    LoadOrFail(dictionary, kFallbackKeys, false);
  }
}

void OpenSource(dos::TextFile& in, const std::string& name) {
  if (name == kStandardInput) {
    in.AssignDescriptor(STDIN_FILENO, false, "standard input");
    return;
  }
  in.Assign(name);
  runtime::Check(in.Reset(), runtime::steps::kOpen);
}

// The pass and the text behind it, as the menu's run writes them.
void FormatText(dos::TextFile& in, dos::TextFile& out, const Settings& e,
                const KeyIndex& key_index) {
  RunPass(in, out, e, key_index);
  runtime::Check(in.CopyRestTo(out), runtime::steps::kProcessFile);
  runtime::Check(in.Close(), runtime::steps::kClose);
  runtime::Check(out.Close(), runtime::steps::kTranslateLine);
}

void ToStdout(const std::string& name, const Settings& e,
              const KeyIndex& key_index) {
  const runtime::FatalSubject subject(
      name == kStandardInput ? "standard input" : name,
      runtime::Role::kReadOnly);
  dos::TextFile in;
  dos::TextFile out;
  OpenSource(in, name);
  // The new text would go to /dev/null and the program end as if done.
  if (runtime::ClosedAtStart(STDOUT_FILENO)) {
    runtime::Fatal(runtime::kDiskWrite, runtime::steps::kTranslateLine);
  }
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output");
  FormatText(in, out, e, key_index);
}

// Holds the bytes written to it against a file's bytes as they come, so that
// a check keeps no more than a buffer of either in memory.
class Comparison {
 public:
  // The file as it was opened for the pass (same device and inode), opened
  // again without waiting on anything but an ordinary file.
  explicit Comparison(const dos::TextFile& original)
      : fd_(::open(original.HostPath().c_str(),
                   O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 ||
        st.st_dev != original.Opened().st_dev ||
        st.st_ino != original.Opened().st_ino) {
      Fail();
    }
  }
  ~Comparison() {
    if (fd_ >= 0) ::close(fd_);
  }
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  void Take(std::string_view bytes) {
    while (!differs_ && !bytes.empty()) {
      const std::size_t n = Read(std::min(bytes.size(), buffer_.size()));
      if (n == 0 || std::memcmp(buffer_.data(), bytes.data(), n) != 0) {
        differs_ = true;
      }
      bytes.remove_prefix(n);
    }
  }

  // Whether what was written differs from the whole file.
  bool Differs() {
    if (!differs_ && Read(1) != 0) differs_ = true;  // the file is longer
    return differs_;
  }

 private:
  [[noreturn]] static void Fail() {
    runtime::Fatal(runtime::kDiskRead, runtime::steps::kProcessFile);
  }

  // Reads up to n bytes of the file into the buffer; 0 at its end.
  std::size_t Read(std::size_t n) {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail();
    }
  }

  int fd_;
  bool differs_ = false;
  std::array<char, 8192> buffer_;
};

bool WouldChange(const std::string& name, const Settings& e,
                 const KeyIndex& key_index) {
  const runtime::FatalSubject subject(name, runtime::Role::kReadOnly);
  dos::TextFile in;
  dos::TextFile out;
  OpenSource(in, name);
  Comparison comparison(in);
  out.AssignSink([&comparison](std::string_view b) { comparison.Take(b); },
                 "memory");
  FormatText(in, out, e, key_index);
  return comparison.Differs();
}

// The name of a file that would change, on standard output.  A name that
// cannot reach it is a failure: status 1 without the names would tell a
// script that files are to change and not which.
void NameFileToChange(const std::string& name) {
  const runtime::FatalSubject subject("standard output", runtime::Role::kNone);
  if (runtime::ClosedAtStart(STDOUT_FILENO) ||
      std::printf("%s\n", name.c_str()) < 0 || std::fflush(stdout) != 0) {
    runtime::Fatal(runtime::kDiskWrite, runtime::steps::kTranslateLine);
  }
}

int CheckFiles(const std::vector<std::string>& names, const Settings& e,
               const KeyIndex& key_index) {
  bool any = false;
  for (const std::string& name : names) {
    if (!WouldChange(name, e, key_index)) continue;
    any = true;
    NameFileToChange(name);
  }
  return any ? 1 : 0;
}

// The file is rewritten from its own directory, under that directory's
// lock, so that the work file lies beside it as in a run of the menu; the
// name keeps its spelling on disk.  Returns the directory's host path.
std::string RewriteInPlace(const std::string& name, const Settings& e,
                           const KeyIndex& key_index,
                           const dos::DirectoryListing& listing) {
  const auto [dir, stem, ext] = dos::path::Split(name);
  const runtime::FatalSubject subject(name, runtime::Role::kRewrite,
                                      dir + kWorkFile);
  const std::string back = dos::GetDir();
  if (!dir.empty()) runtime::Check(dos::ChDir(dir), runtime::steps::kOpen);
  std::string host_dir;
  runtime::Check(dos::ResolvePath(".", host_dir), runtime::steps::kOpen);
  long long lines = 0;
  {
    const dos::DirectoryLocks lock(".");
    std::string host_path;
    runtime::Check(dos::ResolvePath(stem + ext, host_path, &listing),
                   runtime::steps::kOpen);
    lines = RewriteFile(host_path.substr(host_path.rfind('/') + 1), e,
                        key_index, &listing);
  }
  if (!dir.empty()) runtime::Check(dos::ChDir(back), runtime::steps::kOpen);
  std::printf("Bearbeite : %s%6lld Zeilen\n", name.c_str(), lines);
  return host_dir;
}

// The files put in place reach the disk before the program ends, as after
// a run of the menu.
void Flush(const std::set<std::string>& host_dirs) {
  const runtime::FatalSubject subject("", runtime::Role::kFlush);
  for (const std::string& d : host_dirs) {
    runtime::Check(dos::FlushFileSystem(d), runtime::steps::kClose);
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
    lock.Add(".");
    names = SourceFilesOfDirectory();
  }
  const dos::DirectoryListing listing;
  std::set<std::string> written;
  for (const std::string& name : names) {
    if (runtime::signals::PendingBreak() != 0) Flush(written);
    console::HonourBreak();
    written.insert(RewriteInPlace(name, e, key_index, listing));
    std::fflush(stdout);
  }
  Flush(written);
  return 0;
}

}  // namespace

int RunFormatter(Action mode, const FormatterOptions& options) {
  runtime::UseOneLineReports("kavendor");
  const Settings settings = SettingsOf(options);
  static Dictionary dictionary(kKavendorMaximum);
  LoadKeys(options, dictionary);
  const KeyIndex key_index(dictionary);
  std::vector<std::string> names = options.files;
  switch (mode) {
    case Action::kStdout:
      if (names.empty()) names.emplace_back(kStandardInput);
      for (const std::string& name : names)
        ToStdout(name, settings, key_index);
      return 0;
    case Action::kCheck:
      if (names.empty()) names = SourceFilesOfDirectory();
      return CheckFiles(names, settings, key_index);
    case Action::kInPlace:
      return InPlace(std::move(names), settings, key_index);
    default:
      return kUsageStatus;
  }
}
