// The screen snapshots that the programs print when standard output is no
// terminal: the rows of each snapshot, then a line "----".
#pragma once

#include <string>
#include <vector>

using Bild = std::vector<std::string>;  // the rows of one snapshot

inline std::vector<Bild> Bilder(const std::string& ausgabe) {
  std::vector<Bild> bilder;
  Bild bild;
  std::size_t anfang = 0;
  while (anfang < ausgabe.size()) {
    std::size_t ende = ausgabe.find('\n', anfang);
    if (ende == std::string::npos) ende = ausgabe.size();
    std::string zeile = ausgabe.substr(anfang, ende - anfang);
    anfang = ende + 1;
    if (zeile == "----") {
      bilder.push_back(bild);
      bild.clear();
    } else {
      bild.push_back(zeile);
    }
  }
  return bilder;
}
