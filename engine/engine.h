// The line engine: the line state of a running pass and the per-line
// pipeline of stages that work on it (the pass itself: engine/line_pass.h).
// The masks of strings and comments, and their removal, are the scan's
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

namespace engine {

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

// The umlauts a pass with these settings writes, in a code page 437 source.
constexpr UmlautForm UmlautFormOf(const Settings& settings) {
  return settings.convert_umlauts ? UmlautForm::kCodePage437
                                  : UmlautForm::kNone;
}

struct LineState {
  // The dictionary must not change while the state lives (a load never runs
  // during a pass).
  LineState(const Settings& settings, const dictionary::Dictionary& dictionary)
      : settings(settings),
        dictionary(dictionary),
        own_key_index(dictionary),
        key_index(*own_key_index),
        umlauts(UmlautFormOf(settings)) {}
  // With the lookup of a run, built once for all its files.
  LineState(const Settings& settings, const dictionary::KeyIndex& index)
      : settings(settings),
        dictionary(index.dictionary()),
        key_index(index),
        umlauts(UmlautFormOf(settings)) {}
  LineState(const LineState&) = delete;
  LineState& operator=(const LineState&) = delete;

  const Settings& settings;
  const dictionary::Dictionary& dictionary;
  std::optional<dictionary::KeyIndex> own_key_index;
  const dictionary::KeyIndex& key_index;  // the lookup of the dictionary stage
  // What the settings' umlaut conversion writes: code page 437, unless the
  // pass's caller found the source to be UTF-8.
  UmlautForm umlauts;

  nesting::NestingState nesting;         // the nesting, across lines
  OpenText open_text = OpenText::kNone;  // string or comment open, across lines
  long long line_count = 0;              // lines read in this pass
  std::string line;                      // the line being transformed
  // Work space of the passes, kept from line to line; what of it holds the
  // line at each step says the pipeline's hand-offs (MaskedLine in
  // engine/masking.h, RewrittenLine in engine/rewritten_line.h).
  std::string buffer;      // the masked line
  std::string upper_line;  // the upper-case copy of the rewritten line
  std::string rewritten;  // the rewritten line, behind room for its indentation
};

}  // namespace engine
