// Helpers for tests of the line engine: a dictionary built from spellings,
// and lines run through one line state, as a pass runs them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "engine/engine.h"
#include "format/strings.h"

namespace engine_test {

// Settings with the nesting off, so that a test sees only the stages it means.
inline Einstellungen Ohne_Schachtelung(char bearbeit = 'U') {
  Einstellungen e;
  e.Schachtelflag = false;
  e.Bearbeit = bearbeit;
  return e;
}

// A dictionary as a load leaves it: the spellings sorted by their upper-case
// keys.  The spellings must have distinct keys.
inline Woerterbuch Woerterbuch_Aus(std::initializer_list<std::string_view> spellings,
                                   std::size_t maximum = 800) {
  std::vector<std::string> sortiert(spellings.begin(), spellings.end());
  std::sort(sortiert.begin(), sortiert.end(),
            [](const std::string& a, const std::string& b) {
              return Procstring::CompareBytes(Upper(a), Upper(b)) < 0;
            });
  Woerterbuch wb(maximum);
  for (const std::string& s : sortiert) {
    ++wb.Maxi;
    wb.Neu[wb.Maxi] = s;
    wb.Keys[wb.Maxi] = Upper(s);
  }
  return wb;
}

// Transforms the lines in order with one line state, so that an open string
// or comment carries on into the next line.
inline std::vector<std::string> Transformiere(
    const Einstellungen& einst, const Woerterbuch& wb,
    const std::vector<std::string>& zeilen) {
  Zeilenzustand z(einst, wb);
  std::vector<std::string> ergebnis;
  for (const std::string& zeile : zeilen) {
    z.Zeile = zeile;
    Zeile_Transformieren(z);
    ergebnis.push_back(z.Zeile);
  }
  return ergebnis;
}

// One line through a fresh line state.
inline std::string Transformiere(const Einstellungen& einst,
                                 const Woerterbuch& wb,
                                 const std::string& zeile) {
  return Transformiere(einst, wb, std::vector<std::string>{zeile}).front();
}

}  // namespace engine_test
