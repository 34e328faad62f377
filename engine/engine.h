// The line engine: the pass over one source file and the per-line pipeline
// of stages that work on the line state of the running pass.
//
// Masking convention (from Parse until the masks are removed): inside a
// string literal or comment (brace, (* *) or //, engine/comment_scan.h) a
// character below 0x80 is stored with bit 7 set, and a character of 0x80 or
// above is stored unchanged behind a Nullz marker.  Characters of 0x80 or
// above and NUL bytes of the program text get a Nullz marker too, so that
// removing the masks gives them back unchanged.
//
// A line is held in a std::string: it may grow past 255 characters (through
// the framing blanks, the markers or the indentation, or because the file has
// longer lines), and no character of it is ever cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/schluesselindex.h"
#include "dictionary/woerterbuch.h"
#include "engine/comment_scan.h"
#include "engine/einstellungen.h"

namespace dos {
class TextFile;
}

constexpr char Nullz = '\0';

// Room a line may need beyond its masked text: the framing blank at its end
// and the indentation that the nesting stage may give it (80 at most).
constexpr std::size_t kLineMargin = 1 + 80;
// A line longer than this keeps no list of its runs for the dictionary stage
// (which then scans the line again) and no work space after it is done, so
// that memory stays within a few times the length of the longest line.
constexpr std::size_t kLongLine = std::size_t{1} << 16;

// '0'..'9', 'A'..'Z', '_': the identifier characters, tested against Zeile2.
constexpr bool InZeichen(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A run of identifier characters in Zeile2: its first position (from 0) and
// its length.
struct Wortlauf {
  std::size_t anfang;
  std::size_t laenge;
};

struct Zeilenzustand {
  // The dictionary must not change while the state lives (a load never runs
  // during a pass).
  Zeilenzustand(const Einstellungen& e, const Woerterbuch& w)
      : Einst(e), Wb(w), Index(w) {}

  std::uint8_t S_Tiefe = 0;  // nesting depth, wraps modulo 256
  bool Include = false;      // carries no behaviour
  bool Caseflag = false;     // carries no behaviour
  OpenText open_text = OpenText::kNone;  // string or comment open, across lines
  long long Zanz = 0;        // lines read in this pass
  std::string Zeile;         // the line being transformed
  std::string Zeile2;        // upper-case copy of Zeile
  std::string Puffer;        // work space of the stages, kept from line to line
  std::vector<Wortlauf> Laeufe;  // the runs of Zeile2 as Schachtelung leaves it
  bool runs_recorded = false;    // Laeufe holds every run (not for long lines)
  bool Recflag = false;      // inside a record, object or class declaration
  bool Varrueck = false;     // inside a VAR, CONST or LABEL section

  const Einstellungen& Einst;
  const Woerterbuch& Wb;
  Schluesselindex Index;     // the lookup of the dictionary stage
};

// The stages, called by Zeile_Uebersetzen only.
void Parse(Zeilenzustand& z);         // masking of strings and comments
void Optimieren(Zeilenzustand& z);    // blank compaction
void Bearbeitung(Zeilenzustand& z);   // case normalisation
void Schachtelung(Zeilenzustand& z);  // nesting and indentation
void Ersetzen(Zeilenzustand& z);      // dictionary spelling

// The pipeline's own forms of the first stages, which spare it copies:
// Parse_In_Puffer masks z.Zeile into z.Puffer from its second character on,
// leaving room for the framing blanks and the indentation (z.Zeile stays as
// it is), and returns the length of the masked line; Verdichte compacts the n characters
// at von into nach (which may be von) and returns how many it kept.
std::size_t Parse_In_Puffer(Zeilenzustand& z);
std::size_t Verdichte(const char* von, std::size_t n, char* nach);

// Ersetzen on the runs of z.Laeufe, which the nesting stage found in Zeile2
// as it leaves it: the pipeline's way when the nesting stage has run.
void Ersetzen_In_Laeufen(Zeilenzustand& z);

// The 7-bit German substitute of the Amstrad CPC character set as its code
// page 437 umlaut; any other character as it is.
char Deutsch(char c);

// Removes the masks and markers from z.Zeile.
void Entmaskieren(std::string& Zeile);

// Transforms z.Zeile in place through every stage; does not write it.
void Zeile_Transformieren(Zeilenzustand& z);
// Transforms z.Zeile and writes it to Ziel as one line.
void Zeile_Uebersetzen(Zeilenzustand& z, dos::TextFile& Ziel);

// The pass: reads Quelle line by line, writes every transformed line to Ziel,
// stops at the end of the input or after a line that reads "END.".  Ziel
// ends its lines with LF when the first line of Quelle ended with a lone LF,
// else with CR LF.  Returns the number of lines read.  Every read and write
// is checked (fatal on failure).
long long RunPass(dos::TextFile& Quelle, dos::TextFile& Ziel,
                  const Einstellungen& Einst, const Woerterbuch& Wb);
// RunPass, then the count message on the console.
long long Processfile(dos::TextFile& Quelle, dos::TextFile& Ziel,
                      const Einstellungen& Einst, const Woerterbuch& Wb);
