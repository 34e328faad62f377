#include "dictionary/woerterbuch.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dictionary/schluessel_ordnen.h"
#include "dictionary/schluesseldir.h"
#include "format/strings.h"
#include "platform/dir_lock.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"
#include "platform/work_files.h"

std::size_t Suche_Schluessel(const Woerterbuch& wb, std::string_view Id) {
  if (wb.Maxi == 0) return 0;
  // Both tests on the same probe: an equal key moves both bounds past it and
  // ends the search.  K >= I >= 1 throughout, so J := K - 1 stays >= 0.
  std::size_t I = 1;
  std::size_t J = wb.Maxi;
  std::size_t K = 0;
  do {
    K = (I + J) / 2;
    const auto vergleich = Procstring::CompareBytes(wb.Keys[K].view(), Id);
    if (vergleich <= 0) I = K + 1;
    if (vergleich >= 0) J = K - 1;
  } while (I <= J);
  return wb.Keys[K].view() == Id ? K : 0;
}

namespace {

dos::Textpuffer Lesebuf;
dos::Textpuffer Schreibuf;

// The distinct keys of a keyword file, at most as many as the dictionary
// holds, each with the number it got when it was first seen.
using KeyNumbers = std::map<Procstring, std::uint32_t>;

// Every line of the file as an entry: its first 21 characters without their
// blanks are its spelling, their upper-case form is its key; the entry holds
// the key's number.  False as soon as the file has one distinct key more than
// maximum: the rest is not read.
bool Lese_Eintraege(dos::TextFile& quelle, std::size_t maximum,
                    KeyNumbers& numbers, Schluesselliste& liste) {
  std::string zeile;
  for (;;) {
    int fehler = dos::kOk;
    const bool erschoepft = quelle.Eof(fehler);
    dos::Check(fehler, "Lese_Schluessel");
    if (erschoepft) return true;
    dos::Check(quelle.ReadLine(zeile, Lenprocs), "Lese_Schluessel");
    const Procstring neu(Delspace(Ausgabestrtype(zeile)).view());
    const auto [it, is_new] = numbers.try_emplace(
        Procstring(Upper(neu.view())), static_cast<std::uint32_t>(numbers.size()));
    if (is_new && numbers.size() > maximum) return false;
    liste.Anhaengen({it->second, LowerCaseOf(neu)});
  }
}

// The work file of the write-back, beside the keyword file and never the
// keyword file itself.
std::string Arbeitsname(std::string_view Dateiname) {
  std::string dir, name, ext;
  dos::FSplit(Dateiname, dir, name, ext);
  return dir + name + (ext == ".$$$" ? ".$$_" : ".$$$");
}

// The list is written to a work file that takes the keyword file's place
// only once it is complete and closed, so that a disk filling up during the
// write-back leaves the keyword file as it was.  Whatever holds the work
// file's name already is never opened nor changed.
void Save_Keys(const Woerterbuch& wb, const dos::TextFile& quelle,
               std::string_view Dateiname) {
  if ((quelle.Opened().st_mode & S_IWUSR) == 0) {
    dos::Fatal(dos::kAccessDenied, "Save_Keys");  // read-only, as DOS shows it
  }
  dos::TextFile ziel;
  ziel.Assign(Arbeitsname(Dateiname), Schreibuf);
  dos::Check(ziel.CreateNew(), "Save_Keys");
  for (std::size_t i = 1; i <= wb.Maxi; ++i) {
    if (i == 1 || wb.Keys[i] != wb.Keys[i - 1]) {
      dos::Check(ziel.WriteLine(wb.Neu[i].view()), "Save_Keys");
    }
  }
  dos::Check(ziel.Close(quelle.Opened()), "Save_Keys");
  dos::PutInPlace(ziel, quelle, "Save_Keys", "Save_Keys");
}

// Reads the file into wb, tidied; quelle is closed afterwards and still
// tells what the file was when it was opened.
Ladeergebnis Laden(Woerterbuch& wb, std::string_view Dateiname,
                   dos::TextFile& quelle, int* open_error) {
  quelle.Assign(Dateiname, Lesebuf);
  if (const int e = quelle.Reset(); e != dos::kOk) {
    if (open_error != nullptr) *open_error = e;
    return Ladeergebnis::kNichtGeoeffnet;
  }
  KeyNumbers numbers;
  Schluesselliste liste;
  const bool fits = Lese_Eintraege(quelle, wb.Maximum, numbers, liste);
  dos::Check(quelle.Close(), "Lese_Schluessel");
  // A file with more distinct keys than the dictionary holds is refused
  // whole: a cut list written back would lose the user's entries.
  if (!fits) return Ladeergebnis::kZuViele;

  // The map holds the keys in key order: each entry's number becomes its
  // key's rank, and the sort compares ranks as it would compare the keys.
  std::vector<std::uint32_t> rank_of(numbers.size());
  std::vector<const Procstring*> by_rank;
  by_rank.reserve(numbers.size());
  for (const auto& [key, number] : numbers) {
    rank_of[number] = static_cast<std::uint32_t>(by_rank.size());
    by_rank.push_back(&key);
  }
  for (std::size_t i = 1; i <= liste.Maxi; ++i) {
    liste.entries[i].rank = rank_of[liste.entries[i].rank];
  }
  Quicksort(liste);
  Doppelte_Entfernen(liste);

  for (std::size_t i = 1; i <= liste.Maxi; ++i) {
    const LineEntry& e = liste.entries[i];
    wb.Keys[i] = *by_rank[e.rank];
    wb.Neu[i] = SpellingOf(wb.Keys[i], e.lower_case);
  }
  wb.Maxi = static_cast<std::uint16_t>(liste.Maxi);
  return Ladeergebnis::kGelesen;
}

}  // namespace

Ladeergebnis LoadKeysWithoutWriteBack(Woerterbuch& wb,
                                      std::string_view Dateiname,
                                      int* open_error) {
  const dos::FatalSubject betroffen(Dateiname, dos::Role::kKeys);
  dos::TextFile quelle;
  return Laden(wb, Dateiname, quelle, open_error);
}

Ladeergebnis Lese_Schluessel(Woerterbuch& wb, std::string_view Dateiname,
                             bool& geladen, Str80* schluesseldir) {
  const dos::FatalSubject betroffen(Dateiname, dos::Role::kKeys);
  // Taken before the file is read, so that another program's write-back is
  // either complete or not begun.
  dos::DirectoryLocks sperre;
  sperre.AddDirectoryOf(Dateiname);
  dos::TextFile quelle;
  const Ladeergebnis ergebnis = Laden(wb, Dateiname, quelle, nullptr);
  if (ergebnis != Ladeergebnis::kGelesen) return ergebnis;
  Save_Keys(wb, quelle, Dateiname);
  if (schluesseldir != nullptr) *schluesseldir = Schluesselverzeichnis(Dateiname);
  geladen = true;
  return Ladeergebnis::kGelesen;
}
