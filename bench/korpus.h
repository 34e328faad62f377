// Input for the benchmarks of the line engine: lines of real Pascal text (the
// Free Pascal sources where they are installed, else generated text of the
// same kind), worst-case lines, and dictionaries of a given size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/woerterbuch.h"

namespace bench {

struct Zeilen {
  std::vector<std::string> zeilen;
  std::size_t bytes = 0;  // as a DOS text file: every line with its CR LF
  std::string herkunft;   // where the lines came from, for the report
};

Zeilen Mit_Bytes(std::vector<std::string> zeilen, std::string herkunft);

// About ziel_bytes of Pascal text: a spread of files from the directory named
// by KAV_BENCH_KORPUS (default /usr/share/fpcsrc) when it holds any, else
// generated text.
const Zeilen& Pascaltext(std::size_t ziel_bytes = 16u << 20);

// Generated Pascal-like text; the same for the same seed.
Zeilen Erzeugter_Text(std::size_t ziel_bytes, unsigned seed);

// Lines of at most 255 characters made of block keywords and little else.
Zeilen Schluesselwortzeilen(std::size_t anzahl);
// Lines of the given length made of ordinary program text.
Zeilen Lange_Zeilen(std::size_t anzahl, std::size_t laenge);
// Blocks nested 60 deep, opened and closed again, over and over.
Zeilen Tiefe_Schachtelung(std::size_t bloecke);

// A dictionary of the most frequent words of the lines (as a keyword file
// would name them, in the spelling first seen), topped up with generated
// identifiers when the text has fewer distinct words.
Woerterbuch Haeufigste_Woerter(const Zeilen& text, std::size_t anzahl,
                               std::size_t maximum);

}  // namespace bench
