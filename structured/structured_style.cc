/*
 * Formats a whole source in passes: tokenize, read the structure, respell the words, then rebuild
 * the text line by line with new leading whitespace. The reading serves both the respelling and
 * the layout. Respelling keeps the length of the text, which is why the line offsets of the source
 * can be used to cut up the respelled copy.
 */
#include "structured/structured_style.h"

#include "structured/house_style.h"
#include "structured/indenter.h"
#include "structured/layout.h"
#include "structured/partial_run.h"
#include "structured/reserved_case.h"
#include "structured/tokenizer.h"

namespace structured {

namespace {

// The tokens, lines and respelled text of this thread's last source, kept
// for its next one (so that it seldom allocates, nor touches fresh memory)
// unless they took more room than most sources need.
class Scratch {
 public:
  // The buffers are static and outlive the object, so this only gives back large ones: above
  // 1048576 tokens or 2097152 bytes. They are replaced by fresh values because clearing would keep
  // the capacity.
  ~Scratch() {
    if (source_.tokens.capacity() > kKeptTokens) source_ = Source{};
    if (respelled_.capacity() > kKeptBytes) respelled_ = std::string{};
  }
  Source& SourceOf(std::string_view text) {
    Tokenize(text, source_);
    return source_;
  }
  std::string& CopyOf(std::string_view text) {
    respelled_.assign(text);
    return respelled_;
  }

 private:
  static constexpr std::size_t kKeptTokens = std::size_t{1} << 20;
  static constexpr std::size_t kKeptBytes = std::size_t{1} << 21;
  static thread_local Source source_;
  static thread_local std::string respelled_;
};

thread_local Source Scratch::source_;
thread_local std::string Scratch::respelled_;

}  // namespace

std::string FormatStructured(std::string_view text,
                             const StyleSettings& settings,
                             const dictionary::KeyIndex* spellings,
                             std::span<const LineSpan> changing) {
  Scratch scratch;
  const Source& source = scratch.SourceOf(text);
  const PartialRun run(source, changing);
  // The block style is found from a reading, yet a reading needs a block style. So the first one
  // uses the default, and the source is read again only where another style was detected.
  Reading reading = ReadStructure(source, BlockStyle{});
  const BlockStyle blocks = DetectBlockStyle(source, reading, settings, run);
  if (!blocks.Default()) reading = ReadStructure(source, blocks);
  std::string& respelled = scratch.CopyOf(text);
  RespellWords(source, reading.reserved, settings.case_mode,
               settings.respell_all, spellings, respelled);
  // Returns a copy, as the buffer itself stays with the thread for its next source.
  if (!settings.reindent) return respelled;
  const Indentation style = DetectIndentation(source, reading, settings, run);
  const std::vector<std::string> ws = LayOut(source, reading, style, run);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t n = 0; n < source.lines.size(); ++n) {
    const Line& l = source.lines[n];
    // The range reaches to the next line's start and so includes the line end, of whatever kind;
    // the last line runs to the end of the text.
    const std::size_t next =
        n + 1 < source.lines.size() ? source.lines[n + 1].begin : text.size();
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
