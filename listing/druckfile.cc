#include "listing/druckfile.h"

#include <string>

#include "listing/druckzeile.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace {

// Page length 66 lines, page offset 6 columns, right margin at column 72,
// no top margin, a bottom margin of 4 lines for the footer.
constexpr const char* kSeiteneinrichtung[] = {
    ".pl 66", ".po 6", ".rm 72", ".mt 0", ".mb 4",
};

void Schreibe(dos::TextFile& Ziel, std::string_view zeile) {
  dos::Check(Ziel.WriteLine(zeile), "Druckfile");
}

}  // namespace

std::string Fusszeile(const dos::Datum& Heute, std::string_view Pfad) {
  std::string fuss = ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom ";
  fuss += std::to_string(Heute.Tag) + "." + std::to_string(Heute.Monat) + "." +
          std::to_string(Heute.Jahr);
  // The word processor puts the page number in place of '#'.
  fuss += "\tSeite - # -\tDatei : ";
  fuss += Pfad;
  return fuss;
}

std::uint64_t Druckfile(dos::TextFile& Quelle, dos::TextFile& Ziel,
                        const Woerterbuch& Wb, const dos::Datum& Heute,
                        std::string_view Pfad) {
  for (const char* befehl : kSeiteneinrichtung) Schreibe(Ziel, befehl);
  Schreibe(Ziel, Fusszeile(Heute, Pfad));

  Druckzustand z(Wb);
  for (;;) {
    int err = dos::kOk;
    const bool am_ende = Quelle.Eof(err);
    dos::Check(err, "Druckfile");
    if (am_ende) break;
    // The whole line: the listing shows every character of it.
    dos::Check(Quelle.ReadLine(z.Zeile), "Druckfile");
    NextListingLine(z);
    dos::Check(Ziel.Write(Zeilennummer(z.Zanz) + ": "), "Druckfile");
    Schreibe(Ziel, z.Zeile);
    if (z.Zeile == "END.") break;
  }
  return z.Zanz;
}
