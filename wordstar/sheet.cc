#include "wordstar/sheet.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>

namespace wordstar {

namespace {

constexpr Sheet kA4 = {210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre};
constexpr Sheet kLetter = {8.5 * 72, 11 * 72};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// C.UTF-8 and its kin count as C: the C library's defaults in another
// character set.
bool IsCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// A number of LC_PAPER: the C library hands it over in the place of the
// string, as its own locale(1) reads it back.
int PaperNumber(nl_item item) {
  const char* value = nl_langinfo(item);
  unsigned int number = 0;
  std::memcpy(&number, &value, sizeof number);
  return static_cast<int>(number);
}

}  // namespace

Sheet SheetOf(Paper paper) { return paper == Paper::kLetter ? kLetter : kA4; }

std::optional<Paper> PaperNamed(std::string_view name) {
  if (SameName(name, "a4")) return Paper::kA4;
  if (SameName(name, "letter")) return Paper::kLetter;
  return std::nullopt;
}

Paper PaperOfSize(int width_mm, int height_mm) {
  return width_mm == 216 && height_mm == 279 ? Paper::kLetter : Paper::kA4;
}

Paper LocalePaper() {
  const char* name = std::setlocale(LC_PAPER, "");
  if (name == nullptr || IsCLocale(name)) return Paper::kA4;
  return PaperOfSize(PaperNumber(_NL_PAPER_WIDTH),
                     PaperNumber(_NL_PAPER_HEIGHT));
}

Placement PlaceOnSheet(const Sheet& sheet, double width, double height) {
  const double room_width = sheet.width - 2 * kSheetMargin;
  const double room_height = sheet.height - 2 * kSheetMargin;
  const double scale =
      std::min({1.0, room_width / width, room_height / height});
  return Placement{(sheet.width - scale * width) / 2,
                   (sheet.height - scale * height) / 2, scale};
}

}  // namespace wordstar
