#include "listing/openfiles.h"

#include <cstdint>
#include <string>

#include "batch/arbeitsdatei.h"
#include "format/edit.h"
#include "listing/dateinamen.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

constexpr std::uint8_t kHellgruen = 10;
constexpr std::uint8_t kWeiss = 15;
constexpr std::size_t kZelle = 16;
constexpr int kEingabezeile = 25;

// The source cannot be rewritten through itself.
bool Ist_Arbeitsdatei(std::string_view Dateiname) {
  return Selbe_Datei(Dateiname, kArbeitsdatei);
}

// The directories of TEMP.PAS and of the source are locked before the
// source is read, so that no other program replaces it meanwhile.
bool Open(Morandex& m) {
  const std::string pfad = Dateipfad(m.Dateiname.view());
  m.Quelle.Assign(pfad, m.Lesebuf);
  if (Ist_Arbeitsdatei(pfad)) return false;
  m.Sperren.Add(".");
  m.Sperren.AddDirectoryOf(pfad);
  if (m.Quelle.Reset() != dos::kOk) {
    m.Sperren.ReleaseAll();
    return false;
  }
  const dos::FatalSubject betroffen(crt::cp437::ToUtf8(pfad),
                                    dos::Role::kRewrite);
  Arbeitsdatei_Anlegen(m.Ziel, m.Schreibuf);
  return true;
}

void Eingabe_Zeigen() {
  crt::GotoXY(1, kEingabezeile);
  crt::TextColor(kHellgruen);
  crt::Write("Input Datei ? ");
  crt::TextColor(kWeiss);
}

}  // namespace

void Suchen(std::string_view Extension) {
  dos::SearchRec Dname;
  for (int err = dos::FindFirst(Extension, 0, Dname); err == dos::kOk;
       err = dos::FindNext(Dname)) {
    std::string zelle =
        crt::cp437::FromHostName(Dname.Name) + std::string(kZelle, ' ');
    zelle.resize(kZelle);
    crt::Write(zelle);
  }
}

bool Openfiles(Morandex& m) {
  crt::ClrScr();
  crt::TextColor(kHellgruen);
  crt::Write(
      "Dateien mit der Extension *.PAS und *.INC im aktuelle Verzeichnis");
  crt::WriteLn();
  crt::WriteLn();
  crt::TextColor(kWeiss);
  Suchen("*.INC");
  Suchen("*.PAS");
  m.Dateiname = "";
  do {
    Eingabe_Zeigen();
    Edit(m.Dateiname);
    if (m.Dateiname.empty()) return false;
    m.Dateiname = Quellname_Ergaenzen(m.Dateiname);
  } while (!Open(m));
  crt::ClrScr();
  return true;
}
