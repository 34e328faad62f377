// The pass over the lines of one source: each line, in order, through
// every stage of the pipeline, with what the stages carry from line to line
// (a string or comment left open, the nesting).  The pass takes lines and
// gives lines; where they come from and go to is its caller's business.  It
// ends after a line that reads "END." once rewritten: the text behind that
// line is not the pass's.
#pragma once

#include <string>

#include "dictionary/key_index.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace engine {

class LinePass {
 public:
  // REQUIRES: settings and key_index outlive the pass and stay unchanged.
  LinePass(const Settings& settings, const dictionary::KeyIndex& key_index)
      : state_(settings, key_index) {}
  LinePass(const LinePass&) = delete;
  LinePass& operator=(const LinePass&) = delete;

  // Whether the settings convert umlaut substitutes.
  bool ConvertsUmlauts() const { return state_.umlauts != UmlautForm::kNone; }
  // The umlauts come out in UTF-8, for a source written in it.
  // REQUIRES: ConvertsUmlauts(), before the first line.
  void WriteUmlautsInUtf8() { state_.umlauts = UmlautForm::kUtf8; }
  bool WritesUmlautsInUtf8() const {
    return state_.umlauts == UmlautForm::kUtf8;
  }

  // Where the next line goes before Rewrite, without its line end; it holds
  // the rewritten line after.
  std::string& line() { return state_.line; }
  // Rewrites line() and counts it.  False once it was the pass's last line.
  bool Rewrite();
  // The lines rewritten so far.
  long long line_count() const { return state_.line_count; }

 private:
  LineState state_;
};

}  // namespace engine
