#include "batch/arbeitsdatei.h"

#include "platform/console_signals.h"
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
  unsigned mode = 0;
  dos::Check(dos::GetMode(Dateiname, mode), "Erase");
  // Between the erase and the rename only TEMP.PAS holds the text.
  const crt::signals::HoldSignals zusammen;
  dos::Check(dos::Erase(Dateiname), "Erase");
  dos::Check(dos::Rename(kArbeitsdatei, Dateiname), "Rename");
  dos::Check(dos::SetMode(Dateiname, mode), "Rename");
}
