// kavendor: the batch structurer.  Each run started from the menu rewrites
// every *.INC and *.PAS file of the current directory in place.
#include "batch/stapel.h"
#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "format/format_unit.h"
#include "menu/menue.h"
#include "menu/programmstart.h"
#include "platform/console.h"
#include "platform/dos_files.h"

namespace {
constexpr std::size_t kMaximum = 800;
}  // namespace

int main() {
  crt::Init();
  Format_Start();
  static Woerterbuch Wb(kMaximum);
  static Einstellungen Einst;
  Programmstart(Einst, Wb);
  const Menuekontext kontext{Einst, Wb, kKavendorTexte};
  for (;;) {
    Einst.Dir = dos::GetDir();
    Menue(kontext);
    Stapellauf(Einst, Wb);
  }
}
