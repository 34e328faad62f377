// The pass over a source file on any bytes, in every combination of settings
// and case modes, with no dictionary, a fixed one or one taken from the input.
// The file goes the way the batch program takes it: read through the text
// file layer, the pass, the rest behind the last line read copied behind it.
//
// Input: the first byte chooses the settings; when its top bit is set the
// next byte moves the text so that it crosses the end of the first read
// buffer at that byte (a long comment line goes in front of it).
//
// What must always hold: no crash or sanitizer report; the pass reads the
// lines the file format gives, up to the first one that comes out as "END.";
// the output is every line read, each followed by CR LF (by LF when the first
// line of the file ends in a lone LF), then the unread rest
// as it stands (dropped when it is only Ctrl-Z); and no character is lost or
// changed beyond what the stages may do: under the reference normal form (no
// blanks of the program text, nor at the start of a line when it is
// re-indented; letters of the program text upper-cased; umlaut substitutes of
// strings converted when that is on) every output line equals its input
// line, and an empty line stays empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "fuzz/fuzz_dateien.h"
#include "fuzz/referenz.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

namespace {

using fuzzdateien::Befund;

const std::vector<std::string> kFesteWoerter = {
    "Begin", "End", "WriteLn", "Write", "Integer", "Procedure", "Function",
    "Program", "Unit", "Uses", "Var", "Const", "Record", "Object", "Case",
    "Repeat", "Until", "Then", "Else", "Of", "FF", "ABC", "E", "x1E2",
    "_Unter", "A\xE4", "", "Gr\x94\xE1" "e", "String", "If", "Do", "Type",
    "end.", "Label", "Class", "Interface", "Implementation", "Asm", "Try"};

// Runs the pass over the file named QUELLE.PAS as the batch program does and
// gives the number of lines read; the output is in TEMP.PAS.
long long Durchlauf(const Einstellungen& einst, const Woerterbuch& wb) {
  fuzzdateien::Dateipaar dateien("QUELLE.PAS", "TEMP.PAS");
  const long long gelesen =
      Processfile(dateien.Quelle(), dateien.Ziel(), einst, wb);
  fuzzdateien::Pruefe(
      dateien.Quelle().CopyRestTo(dateien.Ziel()) == dos::kOk,
      "rest not copied");
  dateien.Schliessen();
  return gelesen;
}

bool Nur_Ctrl_Z(std::string_view s) {
  return s.find_first_not_of('\x1A') == std::string_view::npos;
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

  Einstellungen einst;
  einst.Deutschflag = (wahl & 0x01) != 0;
  einst.Schachtelflag = (wahl & 0x02) != 0;
  einst.Optimize = (wahl & 0x04) != 0;
  einst.Bearbeit = "UKGN"[(wahl >> 3) & 3];

  Woerterbuch wb(1000);
  if (wahl & 0x40) {
    // The first line of the rest names the dictionary's words.
    referenz::Fuelle(wb, referenz::Woerter(fuzzdateien::Erste_Zeile(rest)));
  } else if (wahl & 0x20) {
    referenz::Fuelle(wb, kFesteWoerter);
  }
  text += rest;

  fuzzdateien::Schreibe("QUELLE.PAS", text);
  const long long gelesen = Durchlauf(einst, wb);
  const std::string aus = fuzzdateien::Lies("TEMP.PAS");

  const std::vector<referenz::Textzeile> zeilen = referenz::Zerlege(text);
  if (gelesen < 1 && !zeilen.empty()) Befund("no line read", 0, text, aus);
  if (static_cast<std::size_t>(gelesen) > zeilen.size()) {
    Befund("more lines read than the file has", 0, text, aus);
  }
  referenz::Normalform norm_ein(einst.Deutschflag, einst.Schachtelflag);
  referenz::Normalform norm_aus(false, einst.Schachtelflag);
  // A file whose first line ends in a lone LF keeps LF line ends.
  const bool lf_file = !zeilen.empty() &&
                       zeilen[0].weiter == zeilen[0].text.size() + 1 &&
                       text[zeilen[0].text.size()] == '\n';
  const std::string_view line_end = lf_file ? "\n" : "\r\n";
  std::size_t pos = 0;
  for (std::size_t n = 0; n < static_cast<std::size_t>(gelesen); ++n) {
    const std::size_t ende = aus.find(line_end, pos);
    if (ende == std::string::npos) {
      Befund("line missing in the output", n + 1, zeilen[n].text, aus);
    }
    const std::string_view zeile = std::string_view(aus).substr(pos, ende - pos);
    pos = ende + line_end.size();
    const std::string& ein = zeilen[n].text;
    if (ein.empty() && !zeile.empty()) {
      Befund("empty line changed", n + 1, ein, zeile);
    }
    if (norm_ein(ein) != norm_aus(zeile)) Befund("text changed", n + 1, ein, zeile);
    const bool letzte = n + 1 == static_cast<std::size_t>(gelesen);
    if (zeile == "END." && !letzte) {
      Befund("pass went on behind END.", n + 1, ein, zeile);
    }
    if (letzte && n + 1 < zeilen.size() && zeile != "END.") {
      Befund("pass stopped early", n + 1, ein, zeile);
    }
  }
  const std::size_t ungelesen = gelesen > 0 ? zeilen[gelesen - 1].weiter : 0;
  const std::string_view rest_ein = std::string_view(text).substr(ungelesen);
  const std::string_view rest_aus = std::string_view(aus).substr(pos);
  if (rest_aus != (Nur_Ctrl_Z(rest_ein) ? std::string_view() : rest_ein)) {
    Befund("unread rest not copied as it stands", gelesen, rest_ein, rest_aus);
  }
  return 0;
}
