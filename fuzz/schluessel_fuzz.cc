// The keyword file load on any file content, with a dictionary that holds
// the file and with one too small for it.
//
// Input: bit 0 of the first byte chooses the small dictionary; when bit 7 is
// set the next byte moves the text so that it crosses the end of the first
// read buffer at that byte (a long line goes in front of it).  The rest is
// the keyword file.
//
// What must always hold: no crash or sanitizer report; a file with more
// distinct keys than the dictionary holds is refused and dictionary and file
// are left as they were; otherwise the dictionary holds exactly the keys of
// the file's lines (first 21 characters, blanks removed, upper-cased),
// strictly ascending, each with the spelling that the partition sort and the
// removal of duplicates leave (worked out here from the lines the plain
// way), the file is written back as those spellings with CR LF, and loading
// the written file again changes neither dictionary nor file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/woerterbuch.h"
#include "fuzz/fuzz_dateien.h"
#include "fuzz/referenz.h"

namespace {

using fuzzdateien::Lies;
using fuzzdateien::Pruefe;

constexpr const char* kName = "FUZZ.KEY";

using Eintrag = std::pair<std::string, std::string>;  // key, spelling

// The partition sort of the keyword load in its plain recursive form, on
// entries 1..R (entry 0 unused).  Which entry of a group of equal keys ends
// up last depends on exactly this exchange pattern.
void Sortiere(std::vector<Eintrag>& e, std::size_t L, std::size_t R) {
  std::size_t I = L;
  std::size_t J = R;
  const std::string X = e[(L + R) / 2].first;
  do {
    while (e[I].first < X) ++I;
    while (X < e[J].first) --J;
    if (I <= J) {
      std::swap(e[I], e[J]);
      ++I;
      --J;
    }
  } while (I <= J);
  if (L < J) Sortiere(e, L, J);
  if (I < R) Sortiere(e, I, R);
}

// The dictionary that the load must give: the lines' entries sorted, and of
// each group of equal keys the last one kept.
std::vector<Eintrag> Erwartet(std::string_view inhalt) {
  std::vector<Eintrag> e(1);
  for (const std::string& zeile : referenz::Zeilen(inhalt)) {
    std::string neu;
    for (char c : zeile.substr(0, Lenprocs)) {
      if (c != ' ') neu.push_back(c);
    }
    e.emplace_back(referenz::Gross(neu), neu);
  }
  if (e.size() > 2) Sortiere(e, 1, e.size() - 1);
  std::vector<Eintrag> out;
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (i + 1 < e.size() && e[i].first == e[i + 1].first) continue;
    out.push_back(e[i]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdateien::In_Eigenes_Verzeichnis();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzzdateien::Eingabe e;
  if (!fuzzdateien::Zerlege(data, size, e)) return 0;
  const std::string inhalt = e.vorlauf + std::string(e.rest);
  fuzzdateien::Schreibe(kName, inhalt);
  const std::vector<Eintrag> erwartet = Erwartet(inhalt);

  Woerterbuch wb((e.wahl & 0x01) ? 6 : 1000);
  wb.Keys[1] = "VORHER";
  wb.Neu[1] = "Vorher";
  wb.Maxi = 1;
  bool geladen = false;
  const Ladeergebnis erg = Lese_Schluessel(wb, kName, geladen);

  if (erwartet.size() > wb.Maximum) {
    Pruefe(erg == Ladeergebnis::kZuViele, "too many keys not refused");
    Pruefe(!geladen && wb.Maxi == 1 && wb.Keys[1].view() == "VORHER",
           "refused load changed the dictionary");
    Pruefe(Lies(kName) == inhalt, "refused load changed the file");
    return 0;
  }
  Pruefe(erg == Ladeergebnis::kGelesen && geladen, "load failed");
  Pruefe(wb.Maxi == erwartet.size(), "wrong number of entries");
  std::string datei;
  for (std::size_t i = 1; i <= wb.Maxi; ++i) {
    Pruefe(wb.Keys[i].str() == erwartet[i - 1].first, "wrong key or order");
    Pruefe(i == 1 || wb.Keys[i - 1] < wb.Keys[i], "keys not strictly ascending");
    Pruefe(wb.Neu[i].str() == erwartet[i - 1].second, "wrong spelling kept");
    datei += wb.Neu[i].str() + "\r\n";
  }
  const std::string geschrieben = Lies(kName);
  Pruefe(geschrieben == datei, "file written back wrongly");

  Woerterbuch wieder(wb.Maximum);
  bool wieder_geladen = false;
  Pruefe(Lese_Schluessel(wieder, kName, wieder_geladen) ==
             Ladeergebnis::kGelesen,
         "written file not read back");
  Pruefe(wieder.Maxi == wb.Maxi, "reload changed the count");
  for (std::size_t k = 1; k <= wb.Maxi; ++k) {
    Pruefe(wieder.Keys[k] == wb.Keys[k] && wieder.Neu[k] == wb.Neu[k],
           "reload changed an entry");
  }
  Pruefe(Lies(kName) == geschrieben, "reload changed the file");
  return 0;
}
