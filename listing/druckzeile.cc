#include "listing/druckzeile.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "format/strings.h"

namespace {

bool IstBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool Hat_Bit7(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::size_t CountHighBytes(std::string_view Zeile) {
  std::size_t anzahl = 0;
  for (const char c : Zeile) anzahl += Hat_Bit7(c);
  return anzahl;
}

// Writes every character of 0x80 or above as ESC, character, 0x1C, in place
// from the end backwards, so that the line needs no second buffer.
void Sonderzeichen_Markieren(std::string& Zeile) {
  const std::size_t anzahl = CountHighBytes(Zeile);
  if (anzahl == 0) return;
  std::size_t from = Zeile.size();
  Zeile.resize(from + 2 * anzahl);
  std::size_t to = Zeile.size();
  while (from > 0) {
    const char c = Zeile[--from];
    if (Hat_Bit7(c)) {
      Zeile[--to] = druck::Sonderzeichen_Zu;
      Zeile[--to] = c;
      Zeile[--to] = druck::Sonderzeichen_Auf;
    } else {
      Zeile[--to] = c;
    }
  }
}

// Room for the line as it grows through the steps of the conversion: the
// markers of the masking, the framing blanks, the double strikes of the words
// and the extended-character sequences, so that it rarely has to move.
std::size_t RoomFor(std::string_view Zeile, std::size_t high, std::size_t markers) {
  return Zeile.size() + std::max(markers, 2 * high) + 2;
}

}  // namespace

namespace druck {

void Parse(Druckzustand& z) {
  // Only the room the masking can need is made part of the line; the room
  // reserved beyond it is touched only if the extended characters need it at
  // the end.
  const std::size_t n = z.Zeile.size();
  const std::size_t masked = MaskedLengthBound(z.Zeile.data(), n, false);
  std::string aus;
  aus.reserve(RoomFor(z.Zeile, CountHighBytes(z.Zeile), masked - n));
  aus.resize(masked);
  aus.resize(MaskText(z.Zeile.data(), n, z.open_text,
                      /*convert_umlauts=*/false, aus.data()));
  z.Zeile.swap(aus);
}

void Ersetzen(Druckzustand& z) {
  // The words are found in Zeile2 as it stands, and the marked line is built
  // anew beside it: inserting into the line word by word would cost time in
  // proportion to the square of its length.  0-based; the framing blank at
  // the end stops every word, so the last position never starts one.
  const std::string& Zeile2 = z.Zeile2;
  const std::size_t n = Zeile2.size();
  std::string aus;
  std::size_t uebernommen = 0;  // z.Zeile[0, uebernommen) stands in aus
  bool markiert = false;
  std::size_t P = 0;
  while (P + 1 < n) {
    while (P + 1 < n && !IstBuchstabe(Zeile2[P])) ++P;
    if (!IstBuchstabe(Zeile2[P])) break;
    const std::size_t M = P;
    ++P;
    while (P < n && InZeichen(Zeile2[P])) ++P;
    const std::string_view Id(Zeile2.data() + M, P - M);
    if (Id.size() <= Lenprocs && Suche_Schluessel(z.Wb, Id) != 0) {
      // Room for a pair of double strikes around each word still to come (a
      // word and the character that ends it take two places at least) on top
      // of the room the line had, so that the new line never moves.
      if (!markiert) aus.reserve(z.Zeile.capacity() + (n - M) + 2);
      markiert = true;
      aus.append(z.Zeile, uebernommen, M - uebernommen);
      aus.push_back(Doppeldruck);
      aus.append(z.Zeile, M, P - M);
      aus.push_back(Doppeldruck);
      uebernommen = P;
    }
  }
  if (!markiert) return;
  aus.append(z.Zeile, uebernommen, std::string::npos);
  z.Zeile.swap(aus);
}

void Zeile_Uebersetzen(Druckzustand& z) {
  if (z.Zeile.empty()) return;
  Parse(z);
  z.Zeile.insert(z.Zeile.begin(), ' ');
  z.Zeile.push_back(' ');
  z.Zeile2 = Upper(z.Zeile);
  Ersetzen(z);
  // Zeile2 has served; a long line's copy is not kept for the next one.
  if (z.Zeile2.size() > kLongLine) std::string().swap(z.Zeile2);
  z.Zeile.erase(z.Zeile.begin());
  z.Zeile.pop_back();
  Entmaskieren(z.Zeile);
  Sonderzeichen_Markieren(z.Zeile);
}

}  // namespace druck

std::string Zeilennummer(std::uint64_t Zanz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4llu",
                static_cast<unsigned long long>(Zanz));
  return buf;
}

void NextListingLine(Druckzustand& z) {
  ++z.Zanz;
  druck::Zeile_Uebersetzen(z);
}
