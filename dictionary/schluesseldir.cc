#include "dictionary/schluesseldir.h"

#include <string>

#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

bool IstTrenner(char c) { return c == '\\' || c == '/'; }

bool IstLaufwerksbuchstabe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool BeginntMitLaufwerk(std::string_view pfad) {
  return pfad.size() >= 2 && IstLaufwerksbuchstabe(pfad[0]) && pfad[1] == ':';
}

char Gross(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }

// A directory path without its trailing separator; a root ("C:\") keeps only
// the drive ("C:"), so that "\TP.KEY" appended to it names the root again.
std::string OhneTrenner(std::string pfad) {
  if (pfad.size() > 1 && IstTrenner(pfad.back())) pfad.pop_back();
  return pfad;
}

// Relative parts are appended textually: ".." stays a component, which every
// directory service resolves as it should.  Behind a bare drive the part
// stays relative to that drive's current directory.
std::string Verbinden(const std::string& basis, std::string_view rest) {
  if (rest.empty()) return OhneTrenner(basis);
  if (basis.empty() || basis.back() == ':' || IstTrenner(basis.back())) {
    return basis + std::string(rest);
  }
  return basis + "\\" + std::string(rest);
}

// The current directory of a drive, the current drive left as it was.  The
// drive is made current for a moment to read it; where that is not possible
// (the drive fails, or the current directory lies under no drive and could
// not be made current again), the bare drive stands for it.
std::string AktuellesVerzeichnisVon(char laufwerk) {
  const std::string bisher = dos::GetDir();
  const std::string nur_laufwerk = {laufwerk, ':'};
  if (!BeginntMitLaufwerk(bisher)) return nur_laufwerk;
  if (Gross(bisher[0]) == Gross(laufwerk)) return bisher;
  if (dos::ChDir(nur_laufwerk) != dos::kOk) return nur_laufwerk;
  const std::string dort = dos::GetDir();
  dos::Check(dos::ChDir(bisher), "Schluesselverzeichnis");
  return dort;
}

// The directory as GetDir shows it once it is current; the current
// directory is left as it was.  False when it cannot be made current.
bool WieGezeigt(std::string_view verzeichnis, std::string& gezeigt) {
  const std::string bisher = dos::GetDir();
  if (dos::ChDir(verzeichnis) != dos::kOk) return false;
  gezeigt = dos::GetDir();
  dos::Check(dos::ChDir(bisher), "Schluesselverzeichnis");
  return true;
}

}  // namespace

Str80 Schluesselverzeichnis(std::string_view Dateiname) {
  const std::size_t ende = Dateiname.find_last_of("\\/:");
  if (ende == std::string_view::npos) return Str80(OhneTrenner(dos::GetDir()));

  // The directory part without its last character (the separator or, for
  // "A:NAME.KEY", the colon).
  const std::string_view teil = Dateiname.substr(0, ende + 1);
  const std::string_view ohne_letztes = teil.substr(0, teil.size() - 1);

  if (BeginntMitLaufwerk(teil)) {
    if (teil.size() >= 3 && IstTrenner(teil[2])) {
      return Str80(OhneTrenner(std::string(ohne_letztes)));  // C:\... as typed
    }
    const std::string_view rest =
        teil.size() > 2 ? ohne_letztes.substr(2) : std::string_view();
    return Str80(Verbinden(AktuellesVerzeichnisVon(teil[0]), rest));
  }
  const std::string aktuell = dos::GetDir();
  if (IstTrenner(teil[0])) {
    // A root-relative path depends on the drive that is current now, and a
    // host path outside every drive must stay one: take the directory as
    // the system shows it from inside.
    const std::string_view verzeichnis = teil.size() == 1 ? teil : ohne_letztes;
    std::string gezeigt;
    if (WieGezeigt(verzeichnis, gezeigt)) return Str80(OhneTrenner(gezeigt));
    if (!BeginntMitLaufwerk(aktuell)) return Str80(std::string(verzeichnis));
    return Str80(aktuell.substr(0, 2) + std::string(ohne_letztes));
  }
  return Str80(Verbinden(aktuell, ohne_letztes));
}
