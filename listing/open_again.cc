#include "listing/open_again.h"

#include <cstdint>
#include <string>

#include "format/edit.h"
#include "listing/dateinamen.h"
#include "listing/listing_file.h"
#include "listing/openfiles.h"
#include "platform/console.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

constexpr std::uint8_t kHellgruen = 10;
constexpr std::uint8_t kWeiss = 15;
constexpr int kEingabezeile = 25;

// The keyword directory never ends in a backslash, so a root is held as a
// drive alone ("C:"); changing to "C:" would go to the drive's current
// directory instead of its root.
std::string Wechselpfad(const Str80& Schluesseldir) {
  std::string pfad = Schluesseldir.str();
  if (!pfad.empty() && pfad.back() == ':') pfad += '\\';
  return pfad;
}

void Schluesseldateien_Zeigen() {
  crt::ClrScr();
  crt::TextColor(kHellgruen);
  crt::Write("Schl\x81sselwortdateien im Schl\x81sselwort-Verzeichnis");
  crt::WriteLn();
  crt::WriteLn();
  crt::TextColor(kWeiss);
  Suchen("*.KEY");
}

// Asks until a keyword file has been read or the answer is empty, which
// keeps the dictionary in memory.
void Schluessel_Waehlen(Morandex& m) {
  m.Schluesselname = "";
  for (;;) {
    crt::GotoXY(1, kEingabezeile);
    crt::TextColor(kHellgruen);
    crt::Write("Schl\x81sselwort Datei ? ");
    crt::TextColor(kWeiss);
    Edit(m.Schluesselname);
    if (m.Schluesselname.empty()) return;
    m.Schluesselname = Schluesselname_Ergaenzen(m.Schluesselname);
    if (Lese_Schluessel(m.Wb, Dateipfad(m.Schluesselname.view()),
                        m.Einst.Geladen,
                        &m.Schluesseldir) == Ladeergebnis::kGelesen) {
      return;
    }
  }
}

}  // namespace

bool Open_Again(Morandex& m) {
  // The full path, not Dir's 80 characters: the way back must lead exactly
  // to where the source is.
  const std::string zurueck = dos::GetDir();
  m.Einst.Dir = zurueck;
  dos::Check(dos::ChDir(Wechselpfad(m.Schluesseldir)), "Open_Again");
  Schluesseldateien_Zeigen();
  Schluessel_Waehlen(m);
  if (dos::ChDir(zurueck) != dos::kOk) return false;

  const std::string pfad = Dateipfad(m.Dateiname.view());
  // The listing is made beside the source, in a directory locked from here
  // until it is complete.
  m.Sperren.AddDirectoryOf(pfad);
  m.Quelle.Assign(pfad, m.Lesebuf);
  if (m.Quelle.Reset() != dos::kOk) {
    m.Sperren.ReleaseAll();
    return false;
  }
  Liste_Anlegen(Listenname(m.Dateiname.view()), m.Quelle, m.Ziel, m.Schreibuf,
                "Open_Again");
  return true;
}
