// Input for the benchmarks of the line engine: lines of real Pascal text (the
// Free Pascal sources where they are installed, else generated text of the
// same kind), worst-case lines, and dictionaries of a given size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace bench {

struct Lines {
  std::vector<std::string> lines;
  std::size_t bytes = 0;  // as a DOS text file: every line with its CR LF
  std::string origin;     // where the lines came from, for the report
};

Lines WithBytes(std::vector<std::string> lines, std::string origin);

// About target_bytes of Pascal text: a spread of files from the directory named
// by KAV_BENCH_CORPUS (default /usr/share/fpcsrc) when it holds any, else
// generated text.
const Lines& PascalText(std::size_t target_bytes = 16u << 20);

// Generated Pascal-like text; the same for the same seed.
Lines GeneratedText(std::size_t target_bytes, unsigned seed);

// Lines of at most 255 characters made of block keywords and little else.
Lines KeywordLines(std::size_t count);
// Lines of the given length made of ordinary program text.
Lines LongLines(std::size_t count, std::size_t length);
// Blocks nested 60 deep, opened and closed again, over and over.
Lines DeepNesting(std::size_t blocks);

// A dictionary of the most frequent words of the lines (as a keyword file
// would name them, in the spelling first seen), topped up with generated
// identifiers when the text has fewer distinct words.
dictionary::Dictionary MostFrequentWords(const Lines& text, std::size_t count,
                                         std::size_t maximum);

}  // namespace bench
