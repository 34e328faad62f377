// The sheet a PDF's pages are printed on, A4 or Letter, and where a
// WordStar page goes on it.
//
// A page keeps kSheetMargin of paper on every side of the sheet, the
// margin most printers need to reach the paper at all: it is scaled down
// where it must be, by the same factor both ways and no further than the
// sheet asks, and centred on it.
#pragma once

#include <optional>
#include <string_view>

namespace wordstar {

enum class Paper { kA4, kLetter };

// In points, 72 an inch.
struct Sheet {
  double width = 0;
  double height = 0;
};

inline constexpr double kPointsPerMillimetre = 72 / 25.4;
inline constexpr double kSheetMargin = 10 * kPointsPerMillimetre;

Sheet SheetOf(Paper paper);

// "a4" or "letter", in any case of its letters; nullopt for any other name.
std::optional<Paper> PaperNamed(std::string_view name);

// The paper of a size in millimetres, as a locale gives it: Letter for
// 216 x 279, A4 for any other.
Paper PaperOfSize(int width_mm, int height_mm);

// The paper of the locale the environment names for LC_PAPER (LC_ALL, else
// LC_PAPER, else LANG, as the C library reads them); sets the program's
// LC_PAPER from the environment on the way.  A4 where that locale is C or
// POSIX, whose paper is the C library's default and no one's choice, and
// where the system does not have it.
Paper LocalePaper();

// Where a page width x height points large stands on the sheet: its top
// left corner, and the factor its drawing is scaled by (at most 1).
// REQUIRES: width > 0, height > 0.
struct Placement {
  double left = 0;
  double top = 0;
  double scale = 1;
};
Placement PlaceOnSheet(const Sheet& sheet, double width, double height);

}  // namespace wordstar
