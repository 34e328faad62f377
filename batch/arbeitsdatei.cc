#include "batch/arbeitsdatei.h"

#include "platform/dos_error.h"
#include "platform/work_files.h"

void Arbeitsdatei_Anlegen(dos::TextFile& Ziel, dos::Textpuffer& Puffer) {
  Ziel.Assign(kArbeitsdatei, Puffer);
  dos::Check(Ziel.CreateNew(), "Open");
}

void Arbeitsdatei_Einsetzen(dos::TextFile& Quelle, dos::TextFile& Ziel) {
  dos::Check(Quelle.CopyRestTo(Ziel), "Processfile");
  dos::Check(Quelle.Close(), "Close");
  dos::Check(Ziel.Close(Quelle.Opened()), "Close");
  dos::PutInPlace(Ziel, Quelle, "Erase", "Rename");
}
