#include "batch/stapel.h"

#include "batch/arbeitsdatei.h"
#include "engine/engine.h"
#include "platform/console.h"
#include "platform/console_signals.h"
#include "platform/cp437.h"
#include "platform/dir_lock.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/namensliste.h"
#include "platform/text_file.h"

namespace {

// The buffers live for the whole program, as the two text files do.
dos::Textpuffer Lesebuf;
dos::Textpuffer Schreibuf;

bool IstArbeitsdatei(const std::string& name) {
  if (name.size() != 8) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    if (c != kArbeitsdatei[i]) return false;
  }
  return true;
}

void Suchen(const char* Extension, std::vector<std::string>& namen) {
  dos::SearchRec rec;
  for (int err = dos::FindFirst(Extension, 0, rec); err == dos::kOk;
       err = dos::FindNext(rec)) {
    if (!IstArbeitsdatei(rec.Name)) namen.push_back(rec.Name);
  }
}

void Open(const std::string& Dateiname, dos::TextFile& Quelle,
          dos::TextFile& Ziel) {
  Quelle.Assign(Dateiname, Lesebuf);
  dos::Check(Quelle.Reset(), "Open");
  crt::Write("Bearbeite : ");
  crt::Write(crt::cp437::FromHostName(Dateiname));
  Arbeitsdatei_Anlegen(Ziel, Schreibuf);
}

// The files rewritten are on the disk before the menu comes back or the
// program ends at a break.
void Auf_Die_Platte() {
  const dos::FatalSubject betroffen("", dos::Role::kFlush);
  dos::Check(dos::FlushFileSystem("."), "Close");
}

}  // namespace

std::vector<std::string> SourceFilesOfDirectory() {
  std::vector<std::string> namen;
  Suchen("*.INC", namen);
  Suchen("*.PAS", namen);
  return namen;
}

std::vector<std::string> Suche_Dateien() {
  crt::ClrScr();
  return SourceFilesOfDirectory();
}

long long Bearbeite_Datei(const std::string& Dateiname,
                          const Einstellungen& Einst, const Woerterbuch& Wb) {
  dos::TextFile Quelle;
  dos::TextFile Ziel;
  Open(Dateiname, Quelle, Ziel);
  const long long zanz = Processfile(Quelle, Ziel, Einst, Wb);
  Arbeitsdatei_Einsetzen(Quelle, Ziel);
  return zanz;
}

void Stapellauf(const Einstellungen& Einst, const Woerterbuch& Wb) {
  // Taken before the search, so that the names found are not another
  // program's work in progress.
  const dos::DirectoryLocks sperre(".");
  const std::vector<std::string> Dateiname = Suche_Dateien();
  // The run looks up TEMP.PAS and each name a few times: from one listing
  // of the directory, not from a scan for every lookup.
  const dos::Namensliste_Gehalten gehalten;
  bool geschrieben = false;
  for (const std::string& name : Dateiname) {
    if (geschrieben && crt::signals::PendingBreak() != 0) Auf_Die_Platte();
    crt::HonourBreak();
    const dos::FatalSubject betroffen(name, dos::Role::kRewrite);
    Bearbeite_Datei(name, Einst, Wb);
    geschrieben = true;
  }
  if (geschrieben) Auf_Die_Platte();
  crt::Flush();
}
