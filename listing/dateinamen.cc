#include "listing/dateinamen.h"

#include "format/strings.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace {

bool IstTrenner(char c) { return c == '\\' || c == '/' || c == ':'; }

Filename Ergaenzen(const Filename& Eingabe, std::string_view Extension) {
  if (Eingabe.view().find('.') != std::string_view::npos) return Eingabe;
  return Filename(Eingabe.str() + std::string(Extension));
}

// The form of a directory part that ChDir takes: without its trailing
// separator, except where that separator is the root ("\", "C:\") or the
// part is a drive alone ("C:").
std::string Wechselziel(std::string_view teil) {
  if (teil.size() >= 2 && teil.back() != ':' && teil[teil.size() - 2] != ':') {
    teil.remove_suffix(1);
  }
  return std::string(teil);
}

}  // namespace

Filename Quellname_Ergaenzen(const Filename& Eingabe) {
  return Filename(Upper(Ergaenzen(Eingabe, ".pas").view()));
}

Filename Schluesselname_Ergaenzen(const Filename& Eingabe) {
  return Ergaenzen(Eingabe, ".key");
}

std::string Dateipfad(std::string_view Dateiname) {
  const std::string_view name = Eigener_Name(Dateiname);
  if (name.size() > 1 && name.back() == '.' && name != "..") {
    Dateiname.remove_suffix(1);
  }
  return std::string(Dateiname);
}

std::string_view Verzeichnisteil(std::string_view Pfad) {
  std::size_t ende = Pfad.size();
  while (ende > 0 && !IstTrenner(Pfad[ende - 1])) --ende;
  return Pfad.substr(0, ende);
}

std::string_view Eigener_Name(std::string_view Pfad) {
  return Pfad.substr(Verzeichnisteil(Pfad).size());
}

std::string Listenname(std::string_view Dateiname) {
  const std::string_view name = Eigener_Name(Dateiname);
  return crt::cp437::ToUtf8(std::string(Verzeichnisteil(Dateiname)) +
                            std::string(name.substr(0, name.find('.'))) +
                            ".TXT");
}

std::string Pfad_Verbinden(std::string_view Verzeichnis,
                           std::string_view Name) {
  // A directory under no drive is shown as the host path: its names are
  // joined the host's way, so that the footer names a path one can use.
  const char trenner =
      !Verzeichnis.empty() && Verzeichnis.front() == '/' ? '/' : '\\';
  std::string pfad(Verzeichnis);
  if (pfad.empty() || (pfad.back() != '\\' && pfad.back() != '/')) {
    pfad += trenner;
  }
  for (char c : Name) pfad += (trenner == '/' && c == '\\') ? '/' : c;
  return pfad;
}

std::string Voller_Pfad(std::string_view Dateiname) {
  const std::string_view teil = Verzeichnisteil(Dateiname);
  const std::string hier = dos::GetDir();
  if (teil.empty()) return Pfad_Verbinden(hier, Dateiname);
  if (dos::ChDir(Wechselziel(teil)) != dos::kOk) {
    return Pfad_Verbinden(hier, Dateiname);
  }
  const std::string dort = dos::GetDir();
  // Back where the program was a moment ago; should even that fail, the
  // listing must not go on in a directory nobody chose.
  dos::Check(dos::ChDir(hier), "Voller_Pfad");
  return Pfad_Verbinden(dort, Eigener_Name(Dateiname));
}

bool Selbe_Datei(std::string_view a, std::string_view b) {
  std::string pa, pb;
  return dos::ResolvePath(a, pa) == dos::kOk &&
         dos::ResolvePath(b, pb) == dos::kOk && pa == pb;
}
