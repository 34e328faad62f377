#include "batch/arbeitsdatei.h"

#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

bool Arbeitsdatei_Vorhanden() {
  dos::SearchRec rec;
  return dos::FindFirst(kArbeitsdatei, dos::kAttrDirectory, rec) == dos::kOk;
}

}  // namespace

void Arbeitsdatei_Anlegen(dos::TextFile& Ziel, dos::Textpuffer& Puffer) {
  if (Arbeitsdatei_Vorhanden()) dos::Fatal(dos::kFileExists, "Open");
  Ziel.Assign(kArbeitsdatei, Puffer);
  dos::Check(Ziel.Rewrite(), "Open");
}

void Arbeitsdatei_Einsetzen(dos::TextFile& Quelle, dos::TextFile& Ziel,
                            std::string_view Dateiname) {
  dos::Check(Quelle.CopyRestTo(Ziel), "Processfile");
  dos::Check(Quelle.Close(), "Close");
  dos::Check(Ziel.Close(), "Close");
  dos::PutInPlace(kArbeitsdatei, Dateiname, "Erase", "Rename");
}
