#include "structured/structured_style.h"

#include "structured/house_style.h"
#include "structured/indenter.h"
#include "structured/layout.h"
#include "structured/partial_run.h"
#include "structured/reserved_case.h"
#include "structured/tokenizer.h"

namespace structured {

std::string FormatStructured(std::string_view text, const StyleSettings& settings,
                             const KeyIndex* spellings,
                             std::span<const LineSpan> changing) {
  const Source source = Tokenize(text);
  const PartialRun run(source, changing);
  Reading reading = ReadStructure(source, BlockStyle{});
  const BlockStyle blocks = DetectBlockStyle(source, reading, settings, run);
  if (!blocks.Default()) reading = ReadStructure(source, blocks);
  std::string respelled(text);
  RespellWords(source, reading.reserved, settings.case_mode, settings.respell_all,
               spellings, respelled);
  if (!settings.reindent) return respelled;
  const Indentation style = DetectIndentation(source, reading, settings, run);
  const std::vector<std::string> ws = LayOut(source, reading, style, run);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t n = 0; n < source.lines.size(); ++n) {
    const Line& l = source.lines[n];
    const std::size_t next = n + 1 < source.lines.size() ? source.lines[n + 1].begin : text.size();
    // A line of blanks only stays as it is.
    if (l.blank()) {
      out.append(respelled, l.begin, next - l.begin);
      continue;
    }
    out += ws[n];
    out.append(respelled, l.ws_end, next - l.ws_end);
  }
  return out;
}

}  // namespace structured
