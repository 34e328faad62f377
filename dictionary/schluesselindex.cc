#include "dictionary/schluesselindex.h"

Schluesselindex::Schluesselindex(const Woerterbuch& wb) : wb_(&wb) {
  for (std::size_t i = 2; i <= wb.Maxi; ++i) {
    if (Procstring::CompareBytes(wb.Keys[i - 1].view(), wb.Keys[i].view()) >= 0) {
      return;  // not strictly ascending: the binary search decides
    }
  }
  geordnet_ = true;
  std::size_t groesse = 16;
  while (groesse < 2u * wb.Maxi) groesse *= 2;
  maske_ = groesse - 1;
  platz_.assign(groesse, 0);
  for (std::uint16_t k = 1; k <= wb.Maxi; ++k) {
    const std::string_view key = wb.Keys[k].view();
    laengen_ |= std::uint64_t{1} << key.size();
    std::size_t p = Streuwert(key) & maske_;
    while (platz_[p] != 0) p = (p + 1) & maske_;
    platz_[p] = k;
  }
}
