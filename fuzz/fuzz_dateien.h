// What the fuzz targets that go through real files share: a scratch
// directory of their own, whole files written and read as bytes, and the
// report of a broken check.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

namespace fuzzdateien {

// Makes a fresh directory the current one and the current drive's root
// relative to it, so that DOS names are plain files there.
inline void In_Eigenes_Verzeichnis() {
  char vorlage[] = "/dev/shm/kavfuzz.XXXXXX";
  if (mkdtemp(vorlage) == nullptr || chdir(vorlage) != 0) std::abort();
  dos::ResetDrives();
}

inline void Schreibe(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Lies(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void Hex(const char* titel, std::string_view bytes) {
  std::fprintf(stderr, "  %s:", titel);
  for (unsigned char c : bytes) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n");
}

[[noreturn]] inline void Befund(const char* was, std::size_t zeile,
                                std::string_view ein, std::string_view aus) {
  std::fprintf(stderr, "%s in line %zu\n", was, zeile);
  Hex("in ", ein);
  Hex("out", aus);
  std::abort();
}

inline void Pruefe(bool ok, const char* was) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", was);
    std::abort();
  }
}

// The input and output files of a run, opened the way the programs open
// them; a failure here is the target's own fault.
class Dateipaar {
 public:
  Dateipaar(const char* quelle, const char* ziel) {
    static dos::Textpuffer lesepuffer;
    static dos::Textpuffer schreibpuffer;
    quelle_.Assign(quelle, lesepuffer);
    ziel_.Assign(ziel, schreibpuffer);
    Pruefe(quelle_.Reset() == dos::kOk && ziel_.Rewrite() == dos::kOk,
           "files of the run not opened");
  }
  dos::TextFile& Quelle() { return quelle_; }
  dos::TextFile& Ziel() { return ziel_; }
  void Schliessen() {
    Pruefe(quelle_.Close() == dos::kOk && ziel_.Close() == dos::kOk,
           "files of the run not closed");
  }

 private:
  dos::TextFile quelle_;
  dos::TextFile ziel_;
};

// A line of a comment that fills the first read buffer up to versatz bytes
// before its end, so that the text behind it crosses the buffer's end.
inline std::string Vorlauf(std::uint8_t versatz) {
  const std::size_t laenge = dos::kPufferGroesse - versatz;
  return "{" + std::string(laenge - 4, '-') + "}\r\n";
}

// An input of a target that reads a file: the first byte chooses the
// settings; when its top bit is set the next byte gives the Vorlauf in front
// of the rest.
struct Eingabe {
  std::uint8_t wahl = 0;
  std::string vorlauf;
  std::string_view rest;
};

// False when the input is too short for what its first byte asks for.
inline bool Zerlege(const std::uint8_t* data, std::size_t size, Eingabe& e) {
  if (size == 0) return false;
  e.wahl = data[0];
  e.rest = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  if (e.wahl & 0x80) {
    if (e.rest.empty()) return false;
    e.vorlauf = Vorlauf(static_cast<std::uint8_t>(e.rest[0]));
    e.rest.remove_prefix(1);
  }
  return true;
}

// The next line of the text (up to LF) is taken off and returned.
inline std::string_view Erste_Zeile(std::string_view& text) {
  const std::size_t ende = std::min(text.find('\n'), text.size());
  const std::string_view zeile = text.substr(0, ende);
  text.remove_prefix(std::min(ende + 1, text.size()));
  return zeile;
}

}  // namespace fuzzdateien
