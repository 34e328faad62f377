#include "listing/morandex.h"

#include <string>

#include "batch/arbeitsdatei.h"
#include "engine/engine.h"
#include "listing/dateinamen.h"
#include "listing/druckfile.h"
#include "listing/listing_file.h"
#include "listing/open_again.h"
#include "listing/openfiles.h"
#include "menu/menue.h"
#include "menu/programmstart.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace {

// The chosen source as the user typed it and the screen shows it, for a
// report on standard error.
std::string ShownName(const Morandex& m) {
  return crt::cp437::ToUtf8(Dateipfad(m.Dateiname.view()));
}

// The file just put in place is on the disk before the program waits for a
// key again.
void Auf_Die_Platte(Morandex& m) {
  const dos::FatalSubject betroffen(ShownName(m), dos::Role::kFlush);
  dos::Check(dos::FlushFileSystem(dos::DirectoryOf(m.Quelle.HostPath())),
             "Close");
  m.Sperren.ReleaseAll();
}

void Umschreiben(Morandex& m) {
  const dos::FatalSubject betroffen(ShownName(m), dos::Role::kRewrite);
  Processfile(m.Quelle, m.Ziel, m.Einst, m.Wb);
  Arbeitsdatei_Einsetzen(m.Quelle, m.Ziel);
  Auf_Die_Platte(m);
}

void Auflisten(Morandex& m) {
  Druckfile(m.Quelle, m.Ziel, m.Wb, m.Heute(),
            Voller_Pfad(Dateipfad(m.Dateiname.view())));
  dos::Check(m.Quelle.Close(), "Close");
  Liste_Einsetzen(Listenname(m.Dateiname.view()), m.Quelle, m.Ziel, "Close");
  Auf_Die_Platte(m);
}

// The keyword file chosen for the listing was in force for it alone.
void Standardschluessel_Laden(Morandex& m) {
  (void)Lese_Schluessel(m.Wb, Pfad_Verbinden(m.Schluesseldir.view(), "TP.KEY"),
                        m.Einst.Geladen, &m.Schluesseldir);
}

}  // namespace

void Morandex_Start(Morandex& m) {
  Programmstart(m.Einst, m.Wb, &m.Schluesseldir);
}

void Lauf(Morandex& m) {
  if (!Openfiles(m)) return;
  Umschreiben(m);
  const dos::FatalSubject betroffen(ShownName(m), dos::Role::kListing);
  if (!Open_Again(m)) return;
  Auflisten(m);
  Standardschluessel_Laden(m);
}

void Hauptschleife(Morandex& m) {
  const Menuekontext kontext{m.Einst, m.Wb, kMorandexTexte, &m.Schluesseldir};
  for (;;) {
    m.Einst.Dir = dos::GetDir();
    Menue(kontext);
    Lauf(m);
    crt::Flush();
  }
}
