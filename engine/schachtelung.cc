// Nesting and indentation: looks for block keywords as whole words in the
// upper-case copy of the line, carries the nesting depth from line to line and
// rewrites the leading blanks of the line.  It does not parse Pascal; a fixed
// row of tests decides the special lines, every other line is indented by
// counting the words that open and close blocks.
//
// Every keyword is made of letters only, so each occurrence of one lies inside
// a single run of identifier characters, and a whole-word occurrence is a run
// that equals the keyword.  One scan over the line therefore finds every
// whole-word occurrence of every keyword; a table lookup then only has to make
// sure that no earlier occurrence of its keyword lies inside a longer word.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/acht_bytes.h"
#include "engine/engine.h"

namespace {

enum Wort : std::uint8_t {
  kKeins,
  // Einruecken, in table order
  kBegin, kRepeat, kCase, kTry, kAsm, kInitialization,
  // Ausruecken
  kUntil, kEnd,
  // the tests' tables
  kUses, kUnit, kProgram, kLibrary, kInterface, kImplementation, kPublished,
  kProtected, kRecord, kObject, kClass, kPrivate, kPublic, kFunction,
  kProcedure, kFinally, kExcept, kVar, kType, kConst, kLabel,
  kWortzahl
};
static_assert(kWortzahl <= 32, "one bit for each keyword");

constexpr std::array<std::string_view, kWortzahl> kText = {
    "",          "BEGIN",    "REPEAT",    "CASE",      "TRY",
    "ASM",       "INITIALIZATION", "UNTIL", "END",     "USES",
    "UNIT",      "PROGRAM",  "LIBRARY",   "INTERFACE", "IMPLEMENTATION",
    "PUBLISHED", "PROTECTED", "RECORD",   "OBJECT",    "CLASS",
    "PRIVATE",   "PUBLIC",   "FUNCTION",  "PROCEDURE", "FINALLY",
    "EXCEPT",    "VAR",      "TYPE",      "CONST",     "LABEL"};

// The keyword that a run of identifier characters is, or kKeins.
Wort Schluesselwort(const char* p, std::size_t n) {
  auto ist = [p, n](Wort w) {
    return std::memcmp(p, kText[w].data(), n) == 0 ? w : kKeins;
  };
  switch (n) {
    case 3:
      switch (p[0]) {
        case 'T': return ist(kTry);
        case 'A': return ist(kAsm);
        case 'E': return ist(kEnd);
        case 'V': return ist(kVar);
      }
      return kKeins;
    case 4:
      switch (p[0]) {
        case 'C': return ist(kCase);
        case 'T': return ist(kType);
        case 'U': return p[1] == 'S' ? ist(kUses) : ist(kUnit);
      }
      return kKeins;
    case 5:
      switch (p[0]) {
        case 'B': return ist(kBegin);
        case 'U': return ist(kUntil);
        case 'C': return p[1] == 'L' ? ist(kClass) : ist(kConst);
        case 'L': return ist(kLabel);
      }
      return kKeins;
    case 6:
      switch (p[0]) {
        case 'R': return p[2] == 'P' ? ist(kRepeat) : ist(kRecord);
        case 'O': return ist(kObject);
        case 'P': return ist(kPublic);
        case 'E': return ist(kExcept);
      }
      return kKeins;
    case 7:
      switch (p[0]) {
        case 'P': return p[2] == 'O' ? ist(kProgram) : ist(kPrivate);
        case 'L': return ist(kLibrary);
        case 'F': return ist(kFinally);
      }
      return kKeins;
    case 8:
      return p[0] == 'F' ? ist(kFunction) : kKeins;
    case 9:
      switch (p[0]) {
        case 'I': return ist(kInterface);
        case 'P':
          if (p[2] == 'B') return ist(kPublished);
          return p[3] == 'T' ? ist(kProtected) : ist(kProcedure);
      }
      return kKeins;
    case 14:
      if (p[0] != 'I') return kKeins;
      return p[2] == 'I' ? ist(kInitialization) : ist(kImplementation);
  }
  return kKeins;
}

struct Zeichentafel {
  std::array<bool, 256> zeichen{};
  constexpr Zeichentafel() {
    for (int c = 0; c < 256; ++c) zeichen[c] = InZeichen(static_cast<char>(c));
  }
};
constexpr Zeichentafel kZeichen;

// What one scan of Zeile2 finds.
struct Befund {
  bool sichtbar = false;  // a character from 33 to 126
  bool end_semikolon = false;  // "END;" occurs
  std::uint32_t gesehen = 0;  // bit w: keyword w occurs as a whole word
  std::array<std::uint32_t, kWortzahl> erste;  // its first position, 1-based,
                                               // valid where gesehen says so
  long long zaehlung = 0;  // whole BEGIN ... INITIALIZATION less UNTIL, END
};

// The runs are recorded only when record_runs is set.
void Durchsuche(const std::string& zeile2, Befund& b, std::vector<Wortlauf>& laeufe,
                bool record_runs) {
  laeufe.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(zeile2.data());
  const std::size_t n = zeile2.size();
  std::size_t i = 0;
  while (i < n) {
    while (i + 8 <= n && acht::Ohne_Text(acht::Lade(s + i))) i += 8;
    if (i == n) break;
    if (!kZeichen.zeichen[s[i]]) {
      b.sichtbar |= s[i] - 33u < 94u;
      ++i;
      continue;
    }
    b.sichtbar = true;
    const std::size_t anfang = i;
    while (i < n && kZeichen.zeichen[s[i]]) ++i;
    const std::size_t laenge = i - anfang;
    if (record_runs) laeufe.push_back({anfang, laenge});
    if (laenge >= 3 && i < n && s[i] == ';' && s[i - 1] == 'D' &&
        s[i - 2] == 'N' && s[i - 3] == 'E') {
      b.end_semikolon = true;
    }
    if (laenge < 3 || laenge > 14) continue;
    const Wort w =
        Schluesselwort(reinterpret_cast<const char*>(s) + anfang, laenge);
    if (w == kKeins) continue;
    if ((b.gesehen >> w & 1u) == 0) {
      b.gesehen |= 1u << w;
      b.erste[w] = static_cast<std::uint32_t>(anfang + 1);
    }
    if (w <= kInitialization) ++b.zaehlung;
    else if (w <= kEnd) --b.zaehlung;
  }
}

// Deeper than this the count has gone wrong (below zero it wraps to a large
// value), so the depth starts again from 0.
constexpr std::uint8_t Hoechsttiefe = 60;

// Blanks a re-indented line may begin with.
constexpr unsigned Maxeinzug = 80;

struct Schachtel {
  explicit Schachtel(Zeilenzustand& zustand)
      : z(zustand), Altschachtel(zustand.S_Tiefe) {
    // A run every two characters would take eight times the line's length.
    z.runs_recorded = z.Zeile2.size() <= kLongLine;
    Durchsuche(z.Zeile2, b, z.Laeufe, z.runs_recorded);
  }

  Zeilenzustand& z;
  std::uint8_t Altschachtel;
  Befund b;
  int Einzug = -1;  // the blanks of the last re-indentation, if any

  // The keyword's first occurrence in the line is a whole word.
  bool Gefunden(Wort w) const {
    return (b.gesehen >> w & 1u) != 0 && z.Zeile2.find(kText[w]) + 1 == b.erste[w];
  }

  template <std::size_t N>
  Wort Suche(const std::array<Wort, N>& tabelle) const {
    for (const Wort w : tabelle) {
      if (Gefunden(w)) return w;
    }
    return kKeins;
  }

  // Replaces the leading blanks (plain or masked) by 2 * Zahl + 1 blanks, at
  // most 80; the unframing of the line takes the extra one away.  A tab or
  // any other character ends the old indentation and stays behind the new.
  // Each re-indentation replaces the whole old one, so only the last counts:
  // it is made once the tests are done (Einzug_Anwenden).
  void Korrigiere_Einruecken(std::uint8_t Zahl) {
    Einzug = static_cast<int>(std::min(2u * Zahl + 1u, Maxeinzug));
  }

  // Returns how far the text behind the indentation has moved.
  static std::ptrdiff_t Einruecken(std::string& s, std::size_t Blanks) {
    // A plain loop: find_first_not_of asks memchr once for each blank.
    std::size_t Text = 0;
    bool nur_leer = true;  // plain blanks only, none masked
    for (; Text < s.size(); ++Text) {
      if (s[Text] == '\xA0') nur_leer = false;
      else if (s[Text] != ' ') break;
    }
    // An indentation already as wanted stays where it is.
    if (Text != Blanks || !nur_leer) s.replace(0, Text, Blanks, ' ');
    return static_cast<std::ptrdiff_t>(Blanks) - static_cast<std::ptrdiff_t>(Text);
  }

  // The tests search the copy as the stage found it.  Once they are done, the
  // line and its copy alike get the new indentation, so that the copy stays
  // the upper-case form of the line, and the runs found move with the text.
  void Einzug_Anwenden() {
    if (Einzug < 0) return;
    Einruecken(z.Zeile, static_cast<std::size_t>(Einzug));
    const std::ptrdiff_t weg = Einruecken(z.Zeile2, static_cast<std::size_t>(Einzug));
    if (weg == 0) return;
    for (Wortlauf& l : z.Laeufe) {
      l.anfang = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(l.anfang) + weg);
    }
  }

  bool Procedure_Test() {
    static constexpr std::array<Wort, 8> Bezeichner = {
        kUses, kUnit, kProgram, kLibrary, kInterface, kImplementation,
        kPublished, kProtected};
    if (Suche(Bezeichner) == kKeins) return false;
    z.S_Tiefe = 0;
    Korrigiere_Einruecken(0);
    return true;
  }

  bool Rec_Object_Test() {
    static constexpr std::array<Wort, 7> Bezeichner = {
        kRecord, kObject, kClass, kPrivate, kPublic, kProtected, kPublished};
    if (z.Recflag && b.end_semikolon) {
      z.S_Tiefe = 1;
      z.Recflag = false;
      Korrigiere_Einruecken(1);
      return true;
    }
    if (Suche(Bezeichner) == kKeins) return false;
    z.Recflag = true;
    z.S_Tiefe = 2;
    Korrigiere_Einruecken(1);
    return true;
  }

  void Proc_Func_Test() {
    static constexpr std::array<Wort, 3> Bezeichner = {kFunction, kProcedure,
                                                       kBegin};
    if (!z.Varrueck || Suche(Bezeichner) == kKeins) return;
    z.Varrueck = false;
    z.S_Tiefe = 0;
    Altschachtel = 0;
    Korrigiere_Einruecken(0);
  }

  bool Fehlertest() {
    static constexpr std::array<Wort, 2> Bezeichner = {kFinally, kExcept};
    if (Suche(Bezeichner) == kKeins) return false;
    Korrigiere_Einruecken(
        z.S_Tiefe == 0 ? 0 : static_cast<std::uint8_t>(z.S_Tiefe - 1));
    return true;
  }

  bool Vartest() {
    static constexpr std::array<Wort, 4> Bezeichner = {kVar, kType, kConst,
                                                       kLabel};
    const Wort Treffer = Suche(Bezeichner);
    if (Treffer == kKeins) return false;
    if (Treffer == kType) {
      z.Varrueck = false;
      z.S_Tiefe = 1;
    } else {
      z.Varrueck = true;
      z.S_Tiefe = 3;
    }
    Korrigiere_Einruecken(0);
    return true;
  }

  // A count outside 0..60 starts again from 0.
  void Zaehle_Und_Begrenze() {
    const long long Zaehler = z.S_Tiefe + b.zaehlung;
    z.S_Tiefe = (Zaehler < 0 || Zaehler > Hoechsttiefe)
                    ? 0
                    : static_cast<std::uint8_t>(Zaehler);
    if (Altschachtel > Hoechsttiefe) Altschachtel = 0;
  }
};

}  // namespace

namespace {

void Schachtelung_Tests(Schachtel& s) {
  Zeilenzustand& z = s.z;
  if (!s.b.sichtbar) return;  // a comment line stays untouched
  if (s.Procedure_Test()) return;
  if (s.Rec_Object_Test()) return;
  s.Proc_Func_Test();
  if (s.Fehlertest()) return;
  if (s.Vartest()) return;
  s.Zaehle_Und_Begrenze();
  // A line that opens a block stays outside it, a line that closes one goes
  // back out: the smaller of the depths before and after the line.
  s.Korrigiere_Einruecken(std::min(s.Altschachtel, z.S_Tiefe));
}

}  // namespace

void Schachtelung(Zeilenzustand& z) {
  Schachtel s(z);
  Schachtelung_Tests(s);
  s.Einzug_Anwenden();
}
