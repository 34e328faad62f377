// The pass that rewrites a line: compaction, case, the nesting stage's
// findings, dictionary spelling and the removal of the masks, one character
// after another, each stage's rule applied to what the stages before it left
// (engine/pipeline.h).  The pass reads the line and writes it; each stage
// keeps its own part of the line's state (compaction::LineCompaction,
// letter_case::LineCase, nesting::LineFindings), and the pass hands each
// token to the stages in their order.
//
// Masked text (every byte 0x80 and above) goes eight characters at a time;
// a run of identifier characters is cased, looked up and spelled as one.
// A run is cased eight characters at a time, as far as the last eight reach:
// what is written behind its end is written again by what comes next, and
// every buffer has the room for it (kSlack).  A long line's upper-case copy
// is written over the masked line itself, behind the pass, so that it takes
// no room of its own: the pass never writes a character of the copy before
// it has read it, as the rewritten line is never longer than the masked one,
// and the copy of a run ends exactly with the run.
#include "engine/rewrite_pass.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/block_keywords.h"
#include "engine/compaction.h"
#include "engine/eight_bytes.h"
#include "engine/engine.h"
#include "engine/letter_case.h"
#include "engine/masking.h"
#include "engine/rewritten_line.h"
#include "engine/spelling.h"
#include "text/char_class.h"

namespace engine {

namespace {

static_assert(kSlack >= dictionary::KeyIndex::kPadding);

struct RewritePass {
  RewritePass(LineState& line_state, const char* from, std::size_t n,
              unsigned char* to, unsigned char* upper_to,
              nesting::LineFindings& f)
      : state(line_state),
        in(reinterpret_cast<const unsigned char*>(from)),
        n(n),
        line(to),
        upper(upper_to),
        casing{line_state.settings.case_mode},
        nesting(line_state.settings.indent),
        findings(f) {}

  LineState& state;
  const unsigned char* in;  // the line read, or the masked line
  std::size_t n;
  unsigned char* const line;   // the rewritten line
  unsigned char* const upper;  // its upper-case copy
  std::size_t i = 0;           // characters of the masked line read
  std::size_t out = 0;         // characters written
  // The stages, in their order.
  compaction::LineCompaction kept;
  letter_case::LineCase casing;
  const bool nesting;  // the block keywords are counted
  nesting::LineFindings& findings;

  void Keep(unsigned char written, unsigned char as_masked) {
    line[out] = written;
    upper[out] = as_masked;
    ++out;
    kept.Add(as_masked);
  }

  // Masked text: each character loses its mask.
  bool MaskedEight() {
    const std::uint64_t x = eight_bytes::Load(in + i);
    if (!eight_bytes::AllHigh(x)) return false;
    eight_bytes::Store(line + out, x & eight_bytes::Every(0x7F));
    eight_bytes::Store(upper + out, x);
    out += 8;
    i += 8;
    kept.Add(static_cast<unsigned char>(x >> 56));
    return true;
  }

  // Blanks of the program text without compaction: they all stay.
  template <bool kInPlace>
  void Blanks() {
    const std::size_t k = eight_bytes::LeadingBlanks(in + i, n - i);
    for (std::size_t j = 0; j < k; j += 8) {
      eight_bytes::Store(line + out + j, eight_bytes::Every(' '));
      if (!kInPlace)
        eight_bytes::Store(upper + out + j, eight_bytes::Every(' '));
    }
    if (kInPlace) std::memset(upper + out, ' ', k);
    out += k;
    i += k;
    kept.Add(' ');
  }

  // A blank of the program text under compaction.  kUnmasked: the line is
  // read as it is, where a character of 0x80 and above stands for itself,
  // not for a masked one, and has a marker in front in the masked line.
  template <bool kUnmasked>
  void Blank() {
    const unsigned char* right = i + 1 < n ? in + i + 1 : nullptr;
    const unsigned char marker = kMarker;
    if (kUnmasked && right != nullptr && *right >= 0x80) right = &marker;
    if (kept.KeepsBlank(right)) Keep(' ', ' ');
    ++i;
  }

  // A character of the program text that is no identifier character, no
  // blank and not marked.
  void Mark(unsigned char c) {
    casing.NoteMark(c, out, line);
    findings.NoteMark(c, out);
    Keep(c, c);
    ++i;
  }

  template <bool kInPlace>
  void Run() {
    const std::size_t end = EndOfRun(i + 1);
    const std::size_t length = end - i;
    // Read before the copy of the run may overwrite it.
    const unsigned char last = in[end - 1];
    const bool exponent = casing.Run<kInPlace>(in + i, length, kept.last,
                                               line + out, upper + out);
    if (nesting)
      findings.NoteRun(reinterpret_cast<const char*>(upper), out, length);
    const bool spelled = spelling::SpellRun(
        state.key_index, reinterpret_cast<const char*>(upper + out), length,
        reinterpret_cast<char*>(line + out));
    // A run the dictionary spells keeps its spelling, which comes after the
    // case: a sign behind it changes nothing.
    if (exponent && !spelled) casing.ExponentEndsAt(out + length);
    kept.Add(last);
    out += length;
    i = end;
  }

  // The end of the run of identifier characters that goes on at j, eight
  // characters at a time, the last eight reaching into the slack.
  std::size_t EndOfRun(std::size_t j) const {
    if constexpr (std::endian::native == std::endian::little) {
      for (; j < n; j += 8) {
        const std::uint64_t x = eight_bytes::Load(in + j);
        // Setting bit 5 makes every letter lower case and no other
        // character one.
        const std::uint64_t alpha =
            eight_bytes::Between(x | eight_bytes::Every(0x20), 'a', 'z') |
            eight_bytes::Between(x, '0', '9') |
            eight_bytes::Between(x, '_', '_');
        // Bytes in memory order are the bytes from the lowest up.
        if (const std::uint64_t stop = ~alpha & eight_bytes::Every(0x80))
          return std::min(
              n, j + static_cast<std::size_t>(std::countr_zero(stop) / 8));
      }
      return n;
    }
    while (j < n &&
           char_class::Is(static_cast<char>(in[j]), char_class::kAlpha))
      ++j;
    return j;
  }

  // A line that begins in program text is read as it is, until a string or
  // comment opens: its text up to there is its masked text.  The rest is
  // then masked (engine/comment_scan.h) and read masked.
  void Unmasked() {
    while (i < n) {
      const unsigned char c = in[i];
      if (char_class::Is(static_cast<char>(c), char_class::kAlpha)) {
        Run<false>();
      } else if (c == ' ') {
        AnyBlank<false, true>();
      } else if (c >= 0x80 || c == kMarker) {
        // The masking marks it, and it stays as it is.
        Keep(c, c);
        ++i;
      } else if (c == '\'' || c == '{' ||
                 (c == '(' && i + 1 < n && in[i + 1] == '*') ||
                 (c == '/' && i + 1 < n && in[i + 1] == '/')) {
        MaskRest();
        Masked<false>();
        return;
      } else {
        Mark(c);
      }
    }
  }

  void MaskRest() {
    std::string& buffer = state.buffer;
    const std::size_t rest = n - i;
    const std::size_t room = MaskedRoom(rest, state.umlauts);
    if (buffer.size() < room + kSlack) buffer.resize(room + kSlack);
    n = MaskText(reinterpret_cast<const char*>(in + i), rest, state.open_text,
                 state.umlauts, buffer.data());
    in = reinterpret_cast<const unsigned char*>(buffer.data());
    i = 0;
  }

  // kInPlace: upper lies in the masked line.
  template <bool kInPlace>
  void Masked() {
    while (i < n) {
      const unsigned char c = in[i];
      if (char_class::Is(static_cast<char>(c), char_class::kAlpha)) {
        Run<kInPlace>();
      } else if (c == ' ') {
        AnyBlank<kInPlace, false>();
      } else if (c >= 0x80) {
        if (i + 8 > n || !MaskedEight()) {
          Keep(c & 0x7F, c);
          ++i;
        }
      } else if (c == kMarker) {
        // A marked character: it stays as it is.
        Keep(in[i + 1], in[i + 1]);
        i += 2;
      } else {
        Mark(c);
      }
    }
  }

  template <bool kInPlace, bool kUnmasked>
  void AnyBlank() {
    if (state.settings.compact) {
      Blank<kUnmasked>();
    } else {
      Blanks<kInPlace>();
    }
  }

  void LeadingBlanks() {
    if (!state.settings.compact) return;
    i += eight_bytes::LeadingBlanks(in + i, n - i);
  }
};

// What the pass leaves: the line behind the room for its indentation, and
// its upper-case copy at upper.
RewrittenLine Rewritten(LineState& line_state, const RewritePass& pass,
                        const unsigned char* upper,
                        const nesting::LineFindings& findings) {
  return {line_state.rewritten.data() + kLineMargin, pass.out,
          std::string_view(reinterpret_cast<const char*>(upper), pass.out),
          findings};
}

}  // namespace

RewrittenLine RewriteLine(LineState& line_state,
                          nesting::LineFindings& findings) {
  // The rewritten line is never longer than the line read, but for umlauts
  // written in UTF-8, two bytes where a substitute stood; in front of it is
  // room for the indentation that the nesting stage may give it.
  const std::size_t n = line_state.line.size();
  const std::size_t most = line_state.umlauts == UmlautForm::kUtf8 ? 2 * n : n;
  const auto room = [&line_state, most] {
    if (line_state.rewritten.size() < kLineMargin + most + kSlack)
      line_state.rewritten.resize(kLineMargin + most + kSlack);
    return reinterpret_cast<unsigned char*>(line_state.rewritten.data() +
                                            kLineMargin);
  };
  if (n > kLongLine) {
    const MaskedLine masked = MaskLine(line_state);
    // The text as read has been masked; a long line gives its room back
    // before the rewritten line takes as much.
    std::string().swap(line_state.line);
    unsigned char* const text = room();
    auto* const upper =
        reinterpret_cast<unsigned char*>(line_state.buffer.data());
    RewritePass pass(line_state, line_state.buffer.data(), masked.length, text,
                     upper, findings);
    pass.LeadingBlanks();
    pass.Masked<true>();
    return Rewritten(line_state, pass, upper, findings);
  }
  unsigned char* const text = room();
  if (line_state.upper_line.size() < most + kSlack)
    line_state.upper_line.resize(most + kSlack);
  auto* const upper =
      reinterpret_cast<unsigned char*>(line_state.upper_line.data());
  if (line_state.open_text != OpenText::kNone) {
    const MaskedLine masked = MaskLine(line_state);
    RewritePass pass(line_state, line_state.buffer.data(), masked.length, text,
                     upper, findings);
    pass.LeadingBlanks();
    pass.Masked<false>();
    return Rewritten(line_state, pass, upper, findings);
  }
  // Eight characters at a time read past the end of a run.
  line_state.line.resize(n + kSlack);
  RewritePass pass(line_state, line_state.line.data(), n, text, upper,
                   findings);
  pass.LeadingBlanks();
  pass.Unmasked();
  return Rewritten(line_state, pass, upper, findings);
}

}  // namespace engine
