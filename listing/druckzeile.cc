#include "listing/druckzeile.h"

#include <cstdio>

#include "engine/engine.h"
#include "format/strings.h"

namespace {

bool IstBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool Hat_Bit7(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Writes every character of 0x80 or above as ESC, character, 0x1C.
void Sonderzeichen_Markieren(std::string& Zeile) {
  std::size_t anzahl = 0;
  for (const char c : Zeile) anzahl += Hat_Bit7(c);
  if (anzahl == 0) return;
  std::string aus;
  aus.reserve(Zeile.size() + 2 * anzahl);
  for (const char c : Zeile) {
    if (Hat_Bit7(c)) {
      aus.push_back(druck::Sonderzeichen_Auf);
      aus.push_back(c);
      aus.push_back(druck::Sonderzeichen_Zu);
    } else {
      aus.push_back(c);
    }
  }
  Zeile.swap(aus);
}

}  // namespace

namespace druck {

void Parse(Druckzustand& z) {
  std::string aus(2 * z.Zeile.size(), Nullz);
  aus.resize(MaskText(z.Zeile.data(), z.Zeile.size(), z.open_text,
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
      if (!markiert) aus.reserve(n + 16);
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
  z.Zeile2 = Upper(z.Zeile);
}

void Zeile_Uebersetzen(Druckzustand& z) {
  if (z.Zeile.empty()) return;
  Parse(z);
  z.Zeile.insert(z.Zeile.begin(), ' ');
  z.Zeile.push_back(' ');
  z.Zeile2 = Upper(z.Zeile);
  Ersetzen(z);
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

std::string Listenzeile(Druckzustand& z, std::string_view Zeile) {
  z.Zeile.assign(Zeile);
  ++z.Zanz;
  druck::Zeile_Uebersetzen(z);
  return Zeilennummer(z.Zanz) + ": " + z.Zeile;
}
