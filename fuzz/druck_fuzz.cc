// The listing of a source file on any bytes, with no dictionary, a fixed one
// or one taken from the input, read through the text file layer.
//
// Input: bit 0 of the first byte takes the fixed dictionary, bit 1 the words
// of the next line; when bit 7 is set the next byte moves the text so that it
// crosses the end of the first read buffer at that byte.
//
// What must always hold: no crash or sanitizer report; the listing is the
// five page set-up lines, the footer, then one line per source line up to the
// first one listed as "END.", each ended by CR LF and nothing behind the
// last; every listing line is the line number right-aligned in four columns,
// ": " and the source line as it stands, where exactly the dictionary words
// of the program text (as the masking tells it) stand between two ^D bytes
// and each character of 0x80 or above stands between ESC and 0x1C.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_dateien.h"
#include "fuzz/referenz.h"
#include "listing/druckfile.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace {

using fuzzdateien::Befund;

const std::vector<std::string> kWoerter = {"Begin", "End", "WriteLn", "FF",
                                           "ABC",   "FOO", "E",       "_X",
                                           "Gr\x94\xE1" "e", "X1", "END."};

constexpr std::string_view kPfad = "C:\\QUELLE.PAS";

constexpr const char* kKopf =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n";

bool Buchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool Wortzeichen(char c) {
  return Buchstabe(c) || (c >= '0' && c <= '9') || c == '_';
}

// The listing of one line, worked out from the masking rules: a word starts
// at a letter of the program text and runs over the identifier characters
// that follow it.
std::string Erwartet(std::string_view zeile, referenz::Maske& maske,
                     const std::set<std::string>& woerter) {
  const std::vector<referenz::Maske::Zeichen> art = maske(zeile);
  auto programm = [&](std::size_t i, bool (*welche)(char)) {
    return !art[i].innen && welche(referenz::Gross(zeile[i]));
  };
  std::string text;
  for (std::size_t i = 0; i < zeile.size();) {
    if (!programm(i, Buchstabe)) {
      text.push_back(zeile[i++]);
      continue;
    }
    std::size_t j = i + 1;
    while (j < zeile.size() && programm(j, Wortzeichen)) ++j;
    const std::string wort(zeile.substr(i, j - i));
    const bool fett = wort.size() <= Lenprocs &&
                      woerter.count(referenz::Gross(wort)) == 1;
    if (fett) text.push_back('\x04');
    text += wort;
    if (fett) text.push_back('\x04');
    i = j;
  }
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += '\x1B';
      out += c;
      out += '\x1C';
    } else {
      out += c;
    }
  }
  return out;
}

std::uint64_t Liste(const Woerterbuch& wb) {
  fuzzdateien::Dateipaar dateien("QUELLE.PAS", "QUELLE.TXT");
  const std::uint64_t n = Druckfile(dateien.Quelle(), dateien.Ziel(), wb,
                                    dos::Datum{9, 4, 2026}, kPfad);
  dateien.Schliessen();
  return n;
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
  const std::uint8_t wahl = e.wahl;
  std::string_view rest = e.rest;
  std::string text = e.vorlauf;
  Woerterbuch wb(1000);
  if (wahl & 0x02) {
    referenz::Fuelle(wb, referenz::Woerter(fuzzdateien::Erste_Zeile(rest)));
  } else if (wahl & 0x01) {
    referenz::Fuelle(wb, kWoerter);
  }
  text += rest;
  std::set<std::string> woerter;
  for (std::size_t i = 1; i <= wb.Maxi; ++i) woerter.insert(wb.Keys[i].str());

  fuzzdateien::Schreibe("QUELLE.PAS", text);
  const std::uint64_t gelistet = Liste(wb);
  const std::string aus = fuzzdateien::Lies("QUELLE.TXT");

  const std::string_view kopf(kKopf);
  std::size_t pos = aus.find("\r\n", kopf.size());
  const std::string_view fuss =
      std::string_view(aus).substr(kopf.size(), pos - kopf.size());
  if (aus.compare(0, kopf.size(), kopf) != 0 || pos == std::string::npos ||
      !fuss.starts_with(".fo ") || !fuss.ends_with(kPfad)) {
    Befund("wrong page set-up or footer", 0, text, aus);
  }
  pos += 2;
  const std::vector<std::string> zeilen = referenz::Zeilen(text);
  if (gelistet > zeilen.size() || (gelistet == 0 && !zeilen.empty())) {
    Befund("wrong number of lines listed", gelistet, text, aus);
  }
  referenz::Maske maske;
  for (std::size_t n = 0; n < gelistet; ++n) {
    char nummer[32];
    std::snprintf(nummer, sizeof nummer, "%4zu: ", n + 1);
    const std::string soll =
        nummer + Erwartet(zeilen[n], maske, woerter) + "\r\n";
    if (aus.compare(pos, soll.size(), soll) != 0) {
      Befund("line listed wrongly", n + 1, zeilen[n],
             std::string_view(aus).substr(pos, soll.size()));
    }
    pos += soll.size();
    const bool ende = soll == std::string(nummer) + "END.\r\n";
    const bool letzte = n + 1 == gelistet;
    if (ende && !letzte) Befund("listing went on behind END.", n + 1, zeilen[n], soll);
    if (!ende && letzte && gelistet < zeilen.size()) {
      Befund("listing stopped early", n + 1, zeilen[n], soll);
    }
  }
  if (pos != aus.size()) {
    Befund("bytes behind the last line", gelistet, text,
           std::string_view(aus).substr(pos));
  }
  return 0;
}
