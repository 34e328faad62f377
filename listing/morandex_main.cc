// morandex: the interactive structurer with listing.
#include "format/format_unit.h"
#include "listing/morandex.h"
#include "platform/console.h"

int main() {
  crt::Init();
  Format_Start();
  static Morandex m;
  Morandex_Start(m);
  Hauptschleife(m);
}
