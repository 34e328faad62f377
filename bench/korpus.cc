#include "bench/korpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/engine.h"
#include "format/strings.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

bool IstPascaldatei(const fs::path& p) {
  const std::string ext = Upper(p.extension().string());
  return ext == ".PP" || ext == ".PAS" || ext == ".INC";
}

// Lines as the text file layer splits them: at CR, CR LF or LF.
void Zerlege(const std::string& inhalt, std::vector<std::string>& zeilen) {
  std::size_t anfang = 0;
  const std::size_t n = inhalt.size();
  while (anfang < n) {
    std::size_t ende = anfang;
    while (ende < n && inhalt[ende] != '\r' && inhalt[ende] != '\n') ++ende;
    zeilen.emplace_back(inhalt, anfang, ende - anfang);
    if (ende < n && inhalt[ende] == '\r') ++ende;
    if (ende < n && inhalt[ende] == '\n') ++ende;
    anfang = ende;
  }
}

Zeilen Aus_Verzeichnis(const fs::path& wurzel, std::size_t ziel_bytes) {
  std::vector<std::pair<fs::path, std::uintmax_t>> dateien;
  std::uintmax_t gesamt = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(wurzel, ec), ende; !ec && it != ende;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IstPascaldatei(it->path())) continue;
    const std::uintmax_t groesse = it->file_size(ec);
    dateien.emplace_back(it->path(), groesse);
    gesamt += groesse;
  }
  std::sort(dateien.begin(), dateien.end());
  // Every k-th file, so that the sample spreads over the whole tree.
  const std::size_t schritt =
      std::max<std::size_t>(1, static_cast<std::size_t>(gesamt / ziel_bytes));
  std::vector<std::string> zeilen;
  std::size_t gelesen = 0;
  std::size_t anzahl = 0;
  for (std::size_t i = 0; i < dateien.size() && gelesen < ziel_bytes;
       i += schritt) {
    std::ifstream in(dateien[i].first, std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    Zerlege(inhalt, zeilen);
    gelesen += inhalt.size();
    ++anzahl;
  }
  return Mit_Bytes(std::move(zeilen), std::to_string(anzahl) + " files of " +
                                          wurzel.string());
}

const char* const kBezeichner[] = {
    "i",      "j",     "Count", "Result", "Buffer", "Len",  "P",
    "Node",   "Index", "Value", "Name",   "Handle", "Size", "Flags",
    "Source", "Dest",  "Left",  "Right",  "Item",   "List", "S"};
const char* const kTypen[] = {"Integer", "LongInt", "Boolean", "String",
                              "Pointer", "Byte",    "Word",    "Char"};

template <std::size_t N>
const char* Wahl(std::mt19937& rng, const char* const (&aus)[N]) {
  return aus[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// One routine with declarations, nested statements, strings and comments.
void Routine(std::mt19937& rng, std::vector<std::string>& z) {
  const std::string name = std::string("Routine") + Wahl(rng, kBezeichner);
  z.push_back("procedure " + name + "(var " + Wahl(rng, kBezeichner) + ": " +
              Wahl(rng, kTypen) + ");");
  z.push_back("{ " + name + " walks the list and counts what it finds }");
  z.push_back("var");
  for (int i = 0; i < 3; ++i) {
    z.push_back(std::string("  ") + Wahl(rng, kBezeichner) + ", " +
                Wahl(rng, kBezeichner) + " : " + Wahl(rng, kTypen) + ";");
  }
  z.push_back("begin");
  const int tiefe = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int t = 1; t <= tiefe; ++t) {
    const std::string einzug(2 * t, ' ');
    z.push_back(einzug + "if " + Wahl(rng, kBezeichner) + " > $" +
                std::to_string(t * 17) + "F then begin");
    z.push_back(einzug + "  " + Wahl(rng, kBezeichner) + " := " +
                Wahl(rng, kBezeichner) + " + 1; // step");
    z.push_back(einzug + "  WriteLn('Value: ', " + Wahl(rng, kBezeichner) +
                ", ' of ', 1.5e" + std::to_string(t) + ");");
    z.push_back("");
  }
  for (int t = tiefe; t >= 1; --t) z.push_back(std::string(2 * t, ' ') + "end;");
  z.push_back("end;");
  z.push_back("");
}

void Zufallswort(std::mt19937& rng, std::string& wort) {
  static const char kBuchstaben[] = "abcdefghijklmnopqrstuvwxyz";
  const int laenge = std::uniform_int_distribution<int>(3, 14)(rng);
  wort.clear();
  for (int i = 0; i < laenge; ++i) {
    wort.push_back(kBuchstaben[std::uniform_int_distribution<int>(0, 25)(rng)]);
  }
  wort[0] = UpCase(wort[0]);
}

}  // namespace

Zeilen Mit_Bytes(std::vector<std::string> zeilen, std::string herkunft) {
  Zeilen z;
  z.zeilen = std::move(zeilen);
  for (const std::string& s : z.zeilen) z.bytes += s.size() + 2;
  z.herkunft = std::move(herkunft);
  return z;
}

Zeilen Erzeugter_Text(std::size_t ziel_bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> zeilen{"unit Generated;", "interface",
                                  "implementation"};
  std::size_t bytes = 0;
  while (bytes < ziel_bytes) {
    const std::size_t vorher = zeilen.size();
    Routine(rng, zeilen);
    for (std::size_t i = vorher; i < zeilen.size(); ++i) {
      bytes += zeilen[i].size() + 2;
    }
  }
  zeilen.push_back("end.");
  return Mit_Bytes(std::move(zeilen), "generated text");
}

const Zeilen& Pascaltext(std::size_t ziel_bytes) {
  static const Zeilen text = [ziel_bytes] {
    const char* wahl = std::getenv("KAV_BENCH_KORPUS");
    const fs::path wurzel = wahl != nullptr ? wahl : "/usr/share/fpcsrc";
    std::error_code ec;
    if (fs::is_directory(wurzel, ec)) {
      Zeilen z = Aus_Verzeichnis(wurzel, ziel_bytes);
      if (!z.zeilen.empty()) return z;
    }
    return Erzeugter_Text(ziel_bytes, 1);
  }();
  return text;
}

Zeilen Schluesselwortzeilen(std::size_t anzahl) {
  static const char* const kWoerter[] = {
      "BEGIN", "end", "Repeat", "UNTIL", "case", "TRY",  "asm",
      "END;",  "var", "record", "type",  "Begin;", "end", "INITIALIZATION"};
  std::vector<std::string> zeilen;
  std::size_t w = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    std::string zeile;
    while (zeile.size() + 16 < 255) {
      zeile += kWoerter[w++ % std::size(kWoerter)];
      zeile += ' ';
    }
    zeilen.push_back(std::move(zeile));
  }
  return Mit_Bytes(std::move(zeilen), "keyword lines");
}

Zeilen Lange_Zeilen(std::size_t anzahl, std::size_t laenge) {
  const Zeilen muster = Erzeugter_Text(64 * 1024, 2);
  std::vector<std::string> zeilen;
  std::size_t m = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    std::string zeile;
    while (zeile.size() < laenge) {
      std::string_view stueck = muster.zeilen[m++ % muster.zeilen.size()];
      // Leading blanks of the pattern lines would only add blanks.
      while (!stueck.empty() && stueck.front() == ' ') stueck.remove_prefix(1);
      zeile += stueck;
      zeile += ' ';
    }
    zeile.resize(laenge);
    zeilen.push_back(std::move(zeile));
  }
  return Mit_Bytes(std::move(zeilen),
                   "lines of " + std::to_string(laenge) + " characters");
}

Zeilen Tiefe_Schachtelung(std::size_t bloecke) {
  std::vector<std::string> zeilen;
  for (std::size_t b = 0; b < bloecke; ++b) {
    for (int t = 0; t < 60; ++t) zeilen.push_back("while Node <> nil do begin");
    zeilen.push_back("Count := Count + 1; { innermost }");
    for (int t = 0; t < 60; ++t) zeilen.push_back("end;");
  }
  return Mit_Bytes(std::move(zeilen), "blocks nested 60 deep");
}

Woerterbuch Haeufigste_Woerter(const Zeilen& text, std::size_t anzahl,
                               std::size_t maximum) {
  struct Wort {
    std::string schreibung;
    std::size_t zahl = 0;
  };
  std::unordered_map<std::string, Wort> woerter;
  std::string wort;
  for (const std::string& zeile : text.zeilen) {
    for (std::size_t i = 0; i < zeile.size();) {
      const char c = UpCase(zeile[i]);
      if (c < 'A' || c > 'Z') {
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < zeile.size() && InZeichen(UpCase(zeile[e]))) ++e;
      if (e - i <= Lenprocs) {
        wort.assign(zeile, i, e - i);
        Wort& w = woerter[Upper(wort)];
        if (w.zahl++ == 0) w.schreibung = wort;
      }
      i = e;
    }
  }
  std::vector<std::pair<std::string, Wort>> liste(woerter.begin(), woerter.end());
  std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
    return a.second.zahl != b.second.zahl ? a.second.zahl > b.second.zahl
                                          : a.first < b.first;
  });
  if (liste.size() > anzahl) liste.resize(anzahl);
  std::map<std::string, std::string> gewaehlt;  // key -> spelling
  for (const auto& [key, w] : liste) gewaehlt.emplace(key, w.schreibung);
  std::mt19937 rng(3);
  while (gewaehlt.size() < anzahl) {
    Zufallswort(rng, wort);
    gewaehlt.emplace(Upper(wort), wort);
  }
  // std::map orders by char, which is signed; keys are 7-bit here, so the
  // order is the dictionary's byte order.
  Woerterbuch wb(maximum);
  for (const auto& [key, schreibung] : gewaehlt) {
    ++wb.Maxi;
    wb.Keys[wb.Maxi] = key;
    wb.Neu[wb.Maxi] = schreibung;
  }
  return wb;
}

}  // namespace bench
