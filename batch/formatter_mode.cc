#include "batch/formatter_mode.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "batch/arbeitsdatei.h"
#include "batch/stapel.h"
#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "engine/engine.h"
#include "platform/console.h"
#include "platform/console_signals.h"
#include "platform/dir_lock.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/namensliste.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kStandardInput = "-";
constexpr const char* kStartKeys = "TP.KEY";
constexpr const char* kFallbackKeys = "C:\\tp\\daten\\tp.key";

dos::Textpuffer read_buffer;
dos::Textpuffer write_buffer;

Einstellungen SettingsOf(const FormatterOptions& o) {
  Einstellungen e;
  e.Bearbeit = o.case_mode;
  e.Schachtelflag = o.indent;
  e.Optimize = o.compact;
  e.Deutschflag = o.umlauts;
  e.Geladen = true;
  return e;
}

// True when the file was loaded; false when it cannot be opened and need
// not be.
bool LoadOrFail(Woerterbuch& wb, const std::string& file, bool must_open) {
  const dos::FatalSubject subject(file, dos::Role::kKeys);
  int open_error = dos::kOk;
  switch (LoadKeysWithoutWriteBack(wb, file, &open_error)) {
    case Ladeergebnis::kGelesen:
      return true;
    case Ladeergebnis::kNichtGeoeffnet:
      if (must_open) dos::Fatal(open_error, "Lese_Schluessel");
      return false;
    case Ladeergebnis::kZuViele:
      // A dictionary without the user's words would give another text
      // than the menu, which refuses such a file.
      dos::Fatal(dos::kNotEnoughMemory, "Lese_Schluessel");
  }
  return false;
}

// --keys, else TP.KEY found as at start-up.  Without any keyword file the
// dictionary stays empty: the words keep the case mode's spelling.
void LoadKeys(const FormatterOptions& o, Woerterbuch& wb) {
  if (!o.keys_file.empty()) {
    LoadOrFail(wb, o.keys_file, true);
  } else if (!LoadOrFail(wb, kStartKeys, false)) {
    LoadOrFail(wb, kFallbackKeys, false);
  }
}

void OpenSource(dos::TextFile& in, const std::string& name) {
  if (name == kStandardInput) {
    in.AssignDescriptor(STDIN_FILENO, false, "standard input", read_buffer);
    return;
  }
  in.Assign(name, read_buffer);
  dos::Check(in.Reset(), "Open");
}

// The pass and the text behind it, as the menu's run writes them.
void FormatText(dos::TextFile& in, dos::TextFile& out,
                const Einstellungen& e, const Woerterbuch& wb) {
  RunPass(in, out, e, wb);
  dos::Check(in.CopyRestTo(out), "Processfile");
  dos::Check(in.Close(), "Close");
  dos::Check(out.Close(), "Zeile_Uebersetzen");
}

void ToStdout(const std::string& name, const Einstellungen& e,
              const Woerterbuch& wb) {
  const dos::FatalSubject subject(
      name == kStandardInput ? "standard input" : name, dos::Role::kReadOnly);
  dos::TextFile in;
  dos::TextFile out;
  OpenSource(in, name);
  out.AssignDescriptor(STDOUT_FILENO, true, "standard output", write_buffer);
  FormatText(in, out, e, wb);
}

// The bytes of the file as they stand.
std::string Contents(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.good() && !in.eof()) dos::Fatal(dos::kDiskRead, "Processfile");
  return bytes;
}

bool WouldChange(const std::string& name, const Einstellungen& e,
                 const Woerterbuch& wb) {
  const dos::FatalSubject subject(name, dos::Role::kReadOnly);
  dos::TextFile in;
  dos::TextFile out;
  OpenSource(in, name);
  const std::string host_path = in.HostPath();
  std::string new_text;
  out.AssignMemory(new_text, "memory", write_buffer);
  FormatText(in, out, e, wb);
  return new_text != Contents(host_path);
}

int CheckFiles(const std::vector<std::string>& names,
               const Einstellungen& e, const Woerterbuch& wb) {
  bool any = false;
  for (const std::string& name : names) {
    if (!WouldChange(name, e, wb)) continue;
    any = true;
    std::printf("%s\n", name.c_str());
  }
  std::fflush(stdout);
  return any ? 1 : 0;
}

// The file is rewritten from its own directory, under that directory's
// lock, so that the work file lies beside it as in a run of the menu; the
// name keeps its spelling on disk.  Returns the directory's host path.
std::string RewriteInPlace(const std::string& name, const Einstellungen& e,
                           const Woerterbuch& wb) {
  std::string dir, stem, ext;
  dos::FSplit(name, dir, stem, ext);
  const dos::FatalSubject subject(name, dos::Role::kRewrite,
                                  dir + kArbeitsdatei);
  const std::string back = dos::GetDir();
  if (!dir.empty()) dos::Check(dos::ChDir(dir), "Open");
  std::string host_dir;
  dos::Check(dos::ResolvePath(".", host_dir), "Open");
  long long lines = 0;
  {
    const dos::DirectoryLocks lock(".");
    std::string host_path;
    dos::Check(dos::ResolvePath(stem + ext, host_path), "Open");
    lines = Bearbeite_Datei(host_path.substr(host_path.rfind('/') + 1), e, wb);
  }
  if (!dir.empty()) dos::Check(dos::ChDir(back), "Open");
  std::printf("Bearbeite : %s%6lld Zeilen\n", name.c_str(), lines);
  return host_dir;
}

// The files put in place reach the disk before the program ends, as after
// a run of the menu.
void Flush(const std::set<std::string>& host_dirs) {
  const dos::FatalSubject subject("", dos::Role::kFlush);
  for (const std::string& d : host_dirs) {
    dos::Check(dos::FlushFileSystem(d), "Close");
  }
}

int InPlace(std::vector<std::string> names, const Einstellungen& e,
            const Woerterbuch& wb) {
  // Ctrl-C and the like end the program between files, never inside one.
  crt::signals::Install();
  // Without names, the directory is locked before its files are sought, so
  // that the names found are not another program's work in progress.
  dos::DirectoryLocks lock;
  if (names.empty()) {
    lock.Add(".");
    names = SourceFilesOfDirectory();
  }
  const dos::Namensliste_Gehalten held;
  std::set<std::string> written;
  for (const std::string& name : names) {
    if (crt::signals::PendingBreak() != 0) Flush(written);
    crt::HonourBreak();
    written.insert(RewriteInPlace(name, e, wb));
    std::fflush(stdout);
  }
  Flush(written);
  return 0;
}

}  // namespace

int RunFormatter(Action mode, const FormatterOptions& options) {
  dos::UseOneLineReports("kavendor");
  const Einstellungen settings = SettingsOf(options);
  static Woerterbuch wb(kKavendorMaximum);
  LoadKeys(options, wb);
  std::vector<std::string> names = options.files;
  switch (mode) {
    case Action::kStdout:
      if (names.empty()) names.emplace_back(kStandardInput);
      for (const std::string& name : names) ToStdout(name, settings, wb);
      return 0;
    case Action::kCheck:
      if (names.empty()) names = SourceFilesOfDirectory();
      return CheckFiles(names, settings, wb);
    case Action::kInPlace:
      return InPlace(std::move(names), settings, wb);
    default:
      return kUsageStatus;
  }
}
