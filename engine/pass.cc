// The pass over one source file and the pipeline of stages for one line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/acht_bytes.h"
#include "engine/engine.h"
#include "format/strings.h"
#include "platform/console.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace {

// Removes the masks from Zeile[anfang, ende) and keeps only that part: each
// Nullz goes and the character behind it stays as it is; every other
// character loses bit 7.
void Entmaskieren_Von(std::string& Zeile, std::size_t anfang, std::size_t ende) {
  char* const s = Zeile.data();
  std::size_t out = 0;
  for (std::size_t i = anfang; i < ende; ++i) {
    while (i + 8 <= ende && acht::Ohne_Null(acht::Lade(s + i))) {
      acht::Speichere(s + out, acht::Lade(s + i) & acht::Jedes(0x7F));
      out += 8;
      i += 8;
    }
    if (i == ende) break;
    const char c = s[i];
    if (c == Nullz) {
      if (++i < ende) s[out++] = s[i];
    } else {
      s[out++] = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
    }
  }
  Zeile.resize(out);
}

}  // namespace

void Entmaskieren(std::string& Zeile) { Entmaskieren_Von(Zeile, 0, Zeile.size()); }

void Zeile_Transformieren(Zeilenzustand& z) {
  if (z.Zeile.empty()) return;
  // Masked into the work buffer behind the room for the first framing blank,
  // compacted there, framed, and then exchanged with the line: the line is
  // never copied, and the buffer keeps the text as it was read.
  const std::size_t maskiert = Parse_In_Puffer(z);
  std::size_t laenge = maskiert;
  if (z.Einst.Optimize) {
    laenge = Verdichte(z.Puffer.data() + 1, maskiert, z.Puffer.data() + 1);
  }
  z.Puffer.resize(laenge + 2);
  z.Puffer.front() = ' ';
  z.Puffer.back() = ' ';
  z.Zeile.swap(z.Puffer);
  const bool long_line = z.Zeile.size() > kLongLine;
  if (long_line) std::string().swap(z.Puffer);  // the text as read is not needed
  // Room for the indentation, so that the copy does not move when it grows.
  z.Zeile2.reserve(z.Zeile.size() + kLineMargin);
  // Bearbeitung leaves Zeile2 as the upper-case copy of the line, and
  // Schachtelung keeps it so when it re-indents: no refresh is needed.
  Bearbeitung(z);
  if (z.Einst.Schachtelflag) {
    Schachtelung(z);
    if (z.runs_recorded) {
      Ersetzen_In_Laeufen(z);  // the words of the runs that the scan found
    } else {
      Ersetzen(z);
    }
  } else {
    Ersetzen(z);
  }
  // Unframe and unmask in one pass: the first character is the framing blank
  // or the extra blank of the indentation, the last one the framing blank.
  Entmaskieren_Von(z.Zeile, 1, z.Zeile.size() - 1);
  if (long_line) {
    std::string().swap(z.Zeile2);
    std::vector<Wortlauf>().swap(z.Laeufe);
  }
}

void Zeile_Uebersetzen(Zeilenzustand& z, dos::TextFile& Ziel) {
  Zeile_Transformieren(z);
  dos::Check(Ziel.WriteLine(z.Zeile), "Zeile_Uebersetzen");
}

namespace {

std::string Zeilenmeldung(long long zanz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6lld", zanz);
  return std::string(buf) + " Zeilen";
}

}  // namespace

long long RunPass(dos::TextFile& Quelle, dos::TextFile& Ziel,
                  const Einstellungen& Einst, const Woerterbuch& Wb) {
  Zeilenzustand z(Einst, Wb);
  for (;;) {
    int err = dos::kOk;
    const bool am_ende = Quelle.Eof(err);
    dos::Check(err, "Processfile");
    if (am_ende) break;
    dos::Check(Quelle.ReadLine(z.Zeile), "Processfile");
    // A file from a Linux tool keeps its line ends, so that a diff shows
    // only the lines that changed.
    if (++z.Zanz == 1 && Quelle.LastLineEnd() == dos::LineEnd::kLf) {
      Ziel.UseLfLineEnds();
    }
    Zeile_Uebersetzen(z, Ziel);
    if (z.Zeile == "END.") break;
  }
  return z.Zanz;
}

long long Processfile(dos::TextFile& Quelle, dos::TextFile& Ziel,
                      const Einstellungen& Einst, const Woerterbuch& Wb) {
  const long long zanz = RunPass(Quelle, Ziel, Einst, Wb);
  crt::Write(Zeilenmeldung(zanz));
  crt::WriteLn();
  return zanz;
}
