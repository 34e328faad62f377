// Sorting and de-duplication of the entries read from a keyword file, on
// working arrays that may hold more entries than a dictionary does.
#pragma once

#include <cstddef>
#include <vector>

#include "format/pstring.h"

// Entries 1..Maxi of Keys and Neu (index 0 is unused, as in the dictionary).
struct Schluesselliste {
  std::vector<Procstring> Keys{Procstring()};
  std::vector<Procstring> Neu{Procstring()};
  std::size_t Maxi = 0;

  void Anhaengen(const Procstring& neu, const Procstring& key) {
    Keys.push_back(key);
    Neu.push_back(neu);
    ++Maxi;
  }
};

// Sorts entries L..R by their keys.  Which of several entries with the same
// key ends up last in its group depends on the exact exchange pattern of this
// partitioning, and that decides which spelling survives the de-duplication,
// so the partitioning must not be "improved".
void Sort(Schluesselliste& liste, std::size_t L, std::size_t R);
// Sorts entries 1..Maxi.
void Quicksort(Schluesselliste& liste);
// On sorted entries: of each group with the same key only the last entry
// stays; Maxi shrinks accordingly.
void Doppelte_Entfernen(Schluesselliste& liste);
