// The line engine: the pass over one source file and the per-line pipeline
// of stages that work on the line state of the running pass.
//
// Masking convention (from Mask until the masks are removed): inside a
// string literal or comment (brace, (* *) or //, engine/comment_scan.h) a
// character below 0x80 is stored with bit 7 set, and a character of 0x80 or
// above is stored unchanged behind a kMarker marker.  Characters of 0x80 or
// above and NUL bytes of the program text get a kMarker marker too, so that
// removing the masks gives them back unchanged.
//
// A line is held in a std::string: it may grow past 255 characters (through
// the framing blanks, the markers or the indentation, or because the file has
// longer lines), and no character of it is ever cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "engine/comment_scan.h"
#include "engine/settings.h"
#include "engine/word_scan.h"

namespace dos {
class TextFile;
}

constexpr char kMarker = '\0';

// Room a line may need beyond its masked text: the framing blank at its end
// and the indentation that the nesting stage may give it (80 at most).
constexpr std::size_t kLineMargin = 1 + 80;
// A line longer than this keeps no list of its runs for the dictionary stage
// (which then scans the line again) and no work space after it is done, so
// that memory stays within a few times the length of the longest line.
constexpr std::size_t kLongLine = std::size_t{1} << 16;

struct LineState {
  // The dictionary must not change while the state lives (a load never runs
  // during a pass).
  LineState(const Settings& e, const Dictionary& w)
      : settings(e), dictionary(w), key_index(w) {}

  std::uint8_t depth = 0;                // nesting depth, wraps modulo 256
  OpenText open_text = OpenText::kNone;  // string or comment open, across lines
  long long line_count = 0;              // lines read in this pass
  std::string line;                      // the line being transformed
  std::string upper_line;                // upper-case copy of line
  // Work space of the stages, kept from line to line; what of it holds the
  // line at each step says the pipeline's hand-offs (engine/pipeline.h).
  std::string buffer;
  std::vector<WordRun> runs;
  bool in_record = false;        // inside a record, object or class declaration
  bool in_declarations = false;  // inside a VAR, CONST or LABEL section

  const Settings& settings;
  const Dictionary& dictionary;
  KeyIndex key_index;  // the lookup of the dictionary stage
};

// The stages one by one on the whole line state, for the tests and the
// benchmarks; the pipeline (engine/pipeline.h) calls their typed forms.
void Mask(LineState& z);             // masking of strings and comments
void CompactBlanks(LineState& z);    // blank compaction
void ApplyLetterCase(LineState& z);  // case normalisation
void IndentByNesting(LineState& z);  // nesting and indentation
void SpellKeywords(LineState& z);    // dictionary spelling

// The 7-bit German substitute of the Amstrad CPC character set as its code
// page 437 umlaut; any other character as it is.
char ConvertUmlaut(char c);

// Removes the masks and markers from line.
void Unmask(std::string& line);

// The pass: reads source line by line, writes every transformed line to target,
// stops at the end of the input or after a line that reads "END.".  target
// ends its lines with LF when the first line of source ended with a lone LF,
// else with CR LF.  Returns the number of lines read.  Every read and write
// is checked (fatal on failure).
long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const Dictionary& dictionary);

// How a pass ended: the lines read, and the first read or write error with
// the step a report names for it (kOk: none).
struct PassResult {
  long long line_count = 0;
  int error = 0;
  std::string_view step;
};
// RunPass for a caller that reports failures itself (a worker of the batch
// run, which must not end the program): the pass stops at the first error.
PassResult TryPass(dos::TextFile& source, dos::TextFile& target,
                   const Settings& settings, const Dictionary& dictionary);
