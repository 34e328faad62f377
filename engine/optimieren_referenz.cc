// Blank compaction: every blank that does not keep two words apart goes.
//
// The rules delete a blank and look at the character that moves into its
// place next; a blank whose neighbours would join into a comment opener
// stays.  Each step is written as one filter over the line, which gives the
// same result in linear time (the tests hold them against the deleting form).
#include <cstddef>
#include <string>

#include "engine/engine.h"

#include "engine/referenz.h"

namespace referenz {

namespace {

// '0'..'9', 'A'..'Z', '_', 'a'..'z': what a blank may stand between.
bool InAlpha(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '_';
}

// Left and right, without the blank between them, would open a comment:
// "(*", or "//" where the right one may be the masked opening of a // comment.
bool Oeffnet_Kommentar(char links, char rechts) {
  return (links == '(' && rechts == '*') ||
         (links == '/' && (rechts == '/' || rechts == static_cast<char>(0xAF)));
}

// Drops a blank whose right neighbour is outside Alpha.  The neighbour of the
// blank at a position is always the character that followed it in the line
// (only blanks at or behind the scan go), and the last character is never
// dropped.
void Vor_Sonderzeichen(std::string& zeile, std::size_t anfang) {
  const std::size_t n = zeile.size();
  std::size_t out = 0;
  for (std::size_t i = anfang; i < n; ++i) {
    const bool weg = zeile[i] == ' ' && i + 1 < n && !InAlpha(zeile[i + 1]) &&
                     !(out > 0 && Oeffnet_Kommentar(zeile[out - 1], zeile[i + 1]));
    if (!weg) zeile[out++] = zeile[i];
  }
  zeile.resize(out);
}

// Drops a blank whose left neighbour, the last character kept, is outside
// Alpha.  The first character is never dropped.
void Hinter_Sonderzeichen(std::string& zeile) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    const char c = zeile[i];
    const bool weg =
        c == ' ' && out > 0 && !InAlpha(zeile[out - 1]) &&
        !(i + 1 < zeile.size() && Oeffnet_Kommentar(zeile[out - 1], zeile[i + 1]));
    if (!weg) zeile[out++] = c;
  }
  zeile.resize(out);
}

}  // namespace

void Optimieren(Zeilenzustand& z) {
  std::size_t anfang = 0;
  while (anfang < z.Zeile.size() && z.Zeile[anfang] == ' ') ++anfang;
  Vor_Sonderzeichen(z.Zeile, anfang);
  Hinter_Sonderzeichen(z.Zeile);
}

}  // namespace referenz
