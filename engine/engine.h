// The line engine: the pass over one source file and the per-line pipeline
// of stages that work on the line state of the running pass.  The masks of
// strings and comments, and their removal, are the scan's
// (engine/comment_scan.h).
//
// A line is held in a std::string: it may grow past 255 characters (through
// the indentation, or because the file has longer lines), and no character
// of it is ever cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "engine/comment_scan.h"
#include "engine/nesting.h"
#include "engine/settings.h"

namespace dos {
class TextFile;
}

// Room in front of a rewritten line for the indentation that the nesting
// stage may give it (79 blanks at most) and one more.
constexpr std::size_t kLineMargin = 80;
// Room behind the text of the work space, for reads and writes of eight
// characters at a time that reach past its end.
constexpr std::size_t kSlack = 8;
// A line longer than this gets only the room for its masks that its
// characters need, and keeps no work space after it is done, so that memory
// stays within a few times the length of the longest line.
constexpr std::size_t kLongLine = std::size_t{1} << 16;

struct LineState {
  // The dictionary must not change while the state lives (a load never runs
  // during a pass).
  LineState(const Settings& e, const Dictionary& w)
      : settings(e), dictionary(w), own_key_index(w), key_index(*own_key_index) {}
  // With the lookup of a run, built once for all its files.
  LineState(const Settings& e, const KeyIndex& index)
      : settings(e), dictionary(index.dictionary()), key_index(index) {}
  LineState(const LineState&) = delete;
  LineState& operator=(const LineState&) = delete;

  const Settings& settings;
  const Dictionary& dictionary;
  std::optional<KeyIndex> own_key_index;
  const KeyIndex& key_index;  // the lookup of the dictionary stage

  nesting::NestingState nesting;        // the nesting, across lines
  OpenText open_text = OpenText::kNone;  // string or comment open, across lines
  long long line_count = 0;              // lines read in this pass
  std::string line;                      // the line being transformed
  // Work space of the passes, kept from line to line; what of it holds the
  // line at each step says the pipeline's hand-offs (MaskedLine in
  // engine/masking.h, RewrittenLine in engine/rewritten_line.h).
  std::string buffer;      // the masked line
  std::string upper_line;  // the upper-case copy of the rewritten line
  std::string rewritten;   // the rewritten line, behind room for its indentation
};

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

// The same with the dictionary's lookup built once for many files.
long long RunPass(dos::TextFile& source, dos::TextFile& target,
                  const Settings& settings, const KeyIndex& key_index);
PassResult TryPass(dos::TextFile& source, dos::TextFile& target,
                   const Settings& settings, const KeyIndex& key_index);
