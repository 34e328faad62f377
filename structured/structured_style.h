// The structured style: a whole source re-indented by a reading of its
// declarations and statements (two blanks a level, begin aligned with its
// statement, unless the file's own majority says otherwise), and the letter
// case of its reserved words by the case mode and the keyword file.  Only
// the leading blanks and tabs of lines and the letters of the words it
// respells change; every other byte comes out as it went in.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dictionary/key_index.h"
#include "engine/settings.h"

namespace structured {

enum class BeginPlacement { kAuto, kAligned, kIndented };
enum class IndentChars { kAuto, kSpaces, kTabs };

struct StyleSettings {
  bool reindent = true;  // false: leading whitespace as it is
  engine::CaseMode case_mode =
      engine::CaseMode::kUnchanged;  // for reserved words
  bool respell_all =
      false;  // every word of the program text, as the classic rules do
  int indent_width = 0;  // 0: the file's own, else 1..8
  BeginPlacement begin = BeginPlacement::kAuto;
  IndentChars indent_with = IndentChars::kAuto;
};

// Lines first to last of a source, counted from 1.
struct LineSpan {
  long long first = 1;
  long long last = 1;
};

// The new text of a whole source.  Never fails: a source it cannot read as
// Pascal is still formatted, the lines it does not follow kept in place
// relative to the last one it did.  spellings: the keyword file's, or null.
// changing: where the caller takes only these lines of the new text and
// keeps the others as they are, the kept lines alone show the house style
// (all lines where it keeps none), so that the lines taken come out the
// same however often they are formatted.  Empty: every line changes.
// A pure function of its arguments, safe to call from many threads at once.
std::string FormatStructured(std::string_view text,
                             const StyleSettings& settings,
                             const dictionary::KeyIndex* spellings,
                             std::span<const LineSpan> changing = {});

}  // namespace structured
