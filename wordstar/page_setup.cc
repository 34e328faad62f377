#include "wordstar/page_setup.h"

#include <algorithm>

namespace wordstar {

PageSetup Normalized(PageSetup setup) {
  setup.page_length = std::clamp(setup.page_length, 1, kLongestPage);
  setup.top_margin = std::clamp(setup.top_margin, 0, setup.page_length - 1);
  setup.bottom_margin = std::clamp(setup.bottom_margin, 0,
                                   setup.page_length - 1 - setup.top_margin);
  setup.page_offset = std::clamp(setup.page_offset, 0, kPaperColumns - 1);
  setup.page_number_column =
      std::clamp(setup.page_number_column, 1, TextColumns(setup));
  return setup;
}

int TextColumns(const PageSetup& normalized, int pitch) {
  return (kPaperColumns - normalized.page_offset) * pitch / kCharactersPerInch;
}

int TextLines(const PageSetup& normalized) {
  return normalized.page_length - normalized.top_margin -
         normalized.bottom_margin;
}

}  // namespace wordstar
