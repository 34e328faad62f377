#include "menu/programmstart.h"

#include "platform/dos_files.h"

namespace {
constexpr const char* kStartschluessel = "TP.KEY";
constexpr const char* kErsatzschluessel = "C:\\tp\\daten\\tp.key";
constexpr const char* kLaufwerk = "C:";
constexpr const char* kStartverzeichnis = "C:\\TP\\PROGRAMM";
}  // namespace

void Programmstart(Einstellungen& Einst, Woerterbuch& Wb,
                   Str80* Schluesseldir) {
  Einst.Geladen = false;
  (void)Lese_Schluessel(Wb, kStartschluessel, Einst.Geladen, Schluesseldir);
  if (!Einst.Geladen) {
    (void)Lese_Schluessel(Wb, kErsatzschluessel, Einst.Geladen, Schluesseldir);
  }
  // Drive C becomes current first, so that without \TP\PROGRAMM the program
  // goes on in the current directory of drive C.
  (void)dos::ChDir(kLaufwerk);
  (void)dos::ChDir(kStartverzeichnis);
}
