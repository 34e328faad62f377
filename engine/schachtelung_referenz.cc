// Nesting and indentation: looks for block keywords as whole words in the
// upper-case copy of the line, carries the nesting depth from line to line and
// rewrites the leading blanks of the line.  It does not parse Pascal; a fixed
// row of tests decides the special lines, every other line is indented by
// counting the words that open and close blocks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "format/pstring.h"
#include "format/strings.h"

#include "engine/referenz.h"

namespace referenz {

namespace {

// A keyword table indexed from 1, as its entries are counted; [0] is unused.
template <std::size_t Anzahl>
using Schluesseltabelle = std::array<Procstring, Anzahl + 1>;

constexpr std::size_t Maxeinruecken = 6;
const Schluesseltabelle<Maxeinruecken> Einruecken = {
    "", "BEGIN", "REPEAT", "CASE", "TRY", "ASM", "INITIALIZATION"};

constexpr std::size_t Maxausruecken = 2;
const Schluesseltabelle<Maxausruecken> Ausruecken = {"", "UNTIL", "END"};

// Deeper than this the count has gone wrong (below zero it wraps to a large
// value), so the depth starts again from 0.
constexpr std::uint8_t Hoechsttiefe = 60;

// Blanks a re-indented line may begin with (Space gives no more).
constexpr unsigned Maxeinzug = 80;

// The stage's locals and its private tests, which see the pass's line state
// and the depth before this line.
struct Schachtel {
  explicit Schachtel(Zeilenzustand& zustand)
      : z(zustand), Altschachtel(zustand.S_Tiefe) {}

  Zeilenzustand& z;
  std::uint8_t Altschachtel;  // the depth before this line
  long long Zaehler = 0;      // the depth while the line's keywords are counted

  // Whether the 1-based position of Zeile2 holds an identifier character.  A
  // position outside the line holds none.
  bool Zeichen_An(std::size_t Position) const {
    return Position >= 1 && Position <= z.Zeile2.size() &&
           InZeichen(z.Zeile2[Position - 1]);
  }

  // True when the match from Found up to Ende (the first position behind it)
  // is NOT a whole word.
  bool Test_Key(std::size_t Found, std::size_t Ende) const {
    return Zeichen_An(Found - 1) || Zeichen_An(Ende);
  }

  // True when the line holds nothing visible outside strings and comments:
  // masked text, markers, blanks and control characters do not count.
  bool Test_Kommentarzeile() const {
    return std::none_of(z.Zeile.begin(), z.Zeile.end(), [](char c) {
      const auto code = static_cast<unsigned char>(c);
      return code >= 33 && code <= 126;
    });
  }

  // Replaces the leading blanks (plain or masked) by 2 * Zahl + 1 blanks, at
  // most 80; the unframing of the line takes the extra one away.  A tab or
  // any other character ends the old indentation and stays behind the new.
  void Korrigiere_Einruecken(std::uint8_t Zahl) {
    std::size_t Text = z.Zeile.find_first_not_of(" \xA0");
    if (Text == std::string::npos) Text = z.Zeile.size();
    const unsigned Blanks = std::min(2u * Zahl + 1u, Maxeinzug);
    z.Zeile.replace(0, Text, Space(static_cast<unsigned char>(Blanks)).view());
  }

  // Index of the first entry whose first occurrence in Zeile2 is a whole
  // word, or 0.  An entry whose first occurrence lies inside a longer word
  // does not match on this line, whatever follows.
  template <std::size_t Anzahl>
  std::size_t Suche(const Schluesseltabelle<Anzahl>& Bezeichner) const {
    for (std::size_t i = 1; i <= Anzahl; ++i) {
      const std::size_t J = Instr(Bezeichner[i].view(), z.Zeile2, 1);
      if (J > 0 && !Test_Key(J, J + Bezeichner[i].length())) return i;
    }
    return 0;
  }

  // Unit and section headings, and the visibility words that must not open a
  // record section, start again at depth 0.
  bool Procedure_Test() {
    static constexpr std::size_t Maxbezeichner = 8;
    static const Schluesseltabelle<Maxbezeichner> Bezeichner = {
        "",          "USES",           "UNIT",      "PROGRAM",  "LIBRARY",
        "INTERFACE", "IMPLEMENTATION", "PUBLISHED", "PROTECTED"};
    if (Suche<Maxbezeichner>(Bezeichner) == 0) return false;
    z.S_Tiefe = 0;
    Korrigiere_Einruecken(0);
    return true;
  }

  // A record, object or class declaration puts its fields at level 2 and
  // ends with the first line that holds "END;" anywhere, even as the tail of
  // a longer word.
  bool Rec_Object_Test() {
    static constexpr std::size_t Maxbezeichner = 7;
    static const Schluesseltabelle<Maxbezeichner> Bezeichner = {
        "",        "RECORD", "OBJECT",    "CLASS",
        "PRIVATE", "PUBLIC", "PROTECTED", "PUBLISHED"};
    if (z.Recflag && Instr("END;", z.Zeile2, 1) > 0) {
      z.S_Tiefe = 1;
      z.Recflag = false;
      Korrigiere_Einruecken(1);
      return true;
    }
    if (Suche<Maxbezeichner>(Bezeichner) == 0) return false;
    z.Recflag = true;
    z.S_Tiefe = 2;
    Korrigiere_Einruecken(1);
    return true;
  }

  // A routine heading or BEGIN closes a VAR, CONST or LABEL section.  The
  // stage goes on after it, so that a BEGIN on the line is still counted.
  bool Proc_Func_Test() {
    static constexpr std::size_t Maxbezeichner = 3;
    static const Schluesseltabelle<Maxbezeichner> Bezeichner = {
        "", "FUNCTION", "PROCEDURE", "BEGIN"};
    if (!z.Varrueck) return false;
    if (Suche<Maxbezeichner>(Bezeichner) == 0) return false;
    z.Varrueck = false;
    z.S_Tiefe = 0;
    Altschachtel = 0;
    Korrigiere_Einruecken(0);
    return true;
  }

  // FINALLY and EXCEPT stand one level out, like the TRY they belong to,
  // without changing the depth.
  bool Fehlertest() {
    static const Schluesseltabelle<2> Bezeichner = {"", "FINALLY", "EXCEPT"};
    if (Suche<2>(Bezeichner) == 0) return false;
    Korrigiere_Einruecken(
        z.S_Tiefe == 0 ? 0 : static_cast<std::uint8_t>(z.S_Tiefe - 1));
    return true;
  }

  // Declaration sections: the heading at level 0, a TYPE section's lines at
  // level 1, a VAR, CONST or LABEL section's lines at level 3 until the next
  // routine heading or BEGIN.
  bool Vartest() {
    static constexpr std::size_t Maxbezeichner = 4;
    static const Schluesseltabelle<Maxbezeichner> Bezeichner = {
        "", "VAR", "TYPE", "CONST", "LABEL"};
    const std::size_t Treffer = Suche<Maxbezeichner>(Bezeichner);
    if (Treffer == 0) return false;
    if (Bezeichner[Treffer].view() == "TYPE") {
      z.Varrueck = false;
      z.S_Tiefe = 1;
    } else {
      z.Varrueck = true;
      z.S_Tiefe = 3;
    }
    Korrigiere_Einruecken(0);
    return true;
  }

  // Counts Schritt for every whole-word occurrence of every entry; an
  // occurrence inside a longer word is passed over.
  template <std::size_t Anzahl>
  void Zaehle(const Schluesseltabelle<Anzahl>& Tabelle, int Schritt) {
    for (std::size_t i = 1; i <= Anzahl; ++i) {
      const Procstring& W = Tabelle[i];
      std::size_t J = Instr(W.view(), z.Zeile2, 1);
      while (J > 0) {
        if (!Test_Key(J, J + W.length())) Zaehler += Schritt;
        J = Instr(W.view(), z.Zeile2, J + 1);
      }
    }
  }

  // A count outside 0..60 starts again from 0.  On a line of at most 255
  // characters this is exactly what the 8-bit depth gives (a count below 0
  // wraps past 60); on the longer lines that are kept whole, a wide count
  // keeps hundreds of keywords from wrapping round to a plausible depth.
  void Begrenze() {
    z.S_Tiefe = (Zaehler < 0 || Zaehler > Hoechsttiefe)
                    ? 0
                    : static_cast<std::uint8_t>(Zaehler);
    if (Altschachtel > Hoechsttiefe) Altschachtel = 0;
  }
};

}  // namespace

void Schachtelung(Zeilenzustand& z) {
  Schachtel s(z);
  if (s.Test_Kommentarzeile()) return;
  if (s.Procedure_Test()) return;
  if (s.Rec_Object_Test()) return;
  s.Proc_Func_Test();
  if (s.Fehlertest()) return;
  if (s.Vartest()) return;
  s.Zaehler = z.S_Tiefe;
  s.Zaehle<Maxeinruecken>(Einruecken, +1);
  s.Zaehle<Maxausruecken>(Ausruecken, -1);
  s.Begrenze();
  // A line that opens a block stays outside it, a line that closes one goes
  // back out: the smaller of the depths before and after the line.
  s.Korrigiere_Einruecken(std::min(s.Altschachtel, z.S_Tiefe));
}

}  // namespace referenz
