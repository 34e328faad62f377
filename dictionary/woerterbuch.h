// The keyword dictionary: sorted upper-case keys with the spelling each word
// is to be written in, loaded from a keyword file that every load tidies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/pstring.h"

struct Woerterbuch {
  explicit Woerterbuch(std::size_t maximum)
      : Maximum(maximum), Keys(maximum + 1), Neu(maximum + 1) {}

  std::size_t Maximum;            // 800 in kavendor, 1000 in morandex
  std::vector<Procstring> Keys;   // [1..Maximum]; [1..Maxi] strictly ascending
  std::vector<Procstring> Neu;    // [1..Maximum]; the spellings to write
  std::uint16_t Maxi = 0;         // entries in use
};

// Index of the entry whose key equals Id, or 0: the binary search of the
// dictionary stage, probe for probe.
std::size_t Suche_Schluessel(const Woerterbuch& wb, std::string_view Id);

enum class Ladeergebnis {
  kGelesen,       // read, sorted and written back
  kNichtGeoeffnet,// could not be opened: nothing changed
  kZuViele,       // more distinct keys than Maximum: refused, nothing changed
};

// Loads the dictionary from Dateiname, tidied, and leaves the file as it is.
// When it cannot be opened, open_error (if given) receives the reason.  Read
// failures are fatal.
Ladeergebnis LoadKeysWithoutWriteBack(Woerterbuch& wb,
                                      std::string_view Dateiname,
                                      int* open_error = nullptr);

// Loads the dictionary from Dateiname and writes the tidied list back.  On
// success sets geladen.  When schluesseldir is given (morandex), sets it to the
// directory of the file.  Failures after the open are fatal.
Ladeergebnis Lese_Schluessel(Woerterbuch& wb, std::string_view Dateiname,
                             bool& geladen, Str80* schluesseldir = nullptr);
