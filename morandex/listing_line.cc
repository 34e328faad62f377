#include "morandex/listing_line.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/word_scan.h"
#include "text/strings.h"

namespace {

bool HasBit7(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::size_t CountHighBytes(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) count += HasBit7(c);
  return count;
}

// Writes every character of 0x80 or above as ESC, character, 0x1C, in place
// from the end backwards, so that the line needs no second buffer.
void MarkExtendedChars(std::string& line) {
  const std::size_t count = CountHighBytes(line);
  if (count == 0) return;
  std::size_t from = line.size();
  line.resize(from + 2 * count);
  std::size_t to = line.size();
  while (from > 0) {
    const char c = line[--from];
    if (HasBit7(c)) {
      line[--to] = listing::kExtendedClose;
      line[--to] = c;
      line[--to] = listing::kExtendedOpen;
    } else {
      line[--to] = c;
    }
  }
}

// Room for the line as it grows through the steps of the conversion: the
// markers of the masking, the framing blanks, the double strikes of the words
// and the extended-character sequences, so that it rarely has to move.
std::size_t RoomFor(std::string_view line, std::size_t high,
                    std::size_t markers) {
  return line.size() + std::max(markers, 2 * high) + 2;
}

}  // namespace

namespace listing {

void Mask(ListingState& listing_state) {
  // Only the room the masking can need is made part of the line; the room
  // reserved beyond it is touched only if the extended characters need it at
  // the end.
  const std::size_t n = listing_state.line.size();
  const std::size_t masked = engine::MaskedLengthBound(
      listing_state.line.data(), n, engine::UmlautForm::kNone);
  std::string out;
  out.reserve(RoomFor(listing_state.line, CountHighBytes(listing_state.line),
                      masked - n));
  out.resize(masked);
  out.resize(engine::MaskText(listing_state.line.data(), n,
                              listing_state.open_text,
                              engine::UmlautForm::kNone, out.data()));
  listing_state.line.swap(out);
}

void EmphasizeKeywords(ListingState& listing_state) {
  // The words are found in upper_line as it stands, and the marked line is
  // built anew beside it: inserting into the line word by word would cost time
  // in proportion to the square of its length.
  const std::string& upper_line = listing_state.upper_line;
  const std::size_t n = upper_line.size();
  std::string out;
  std::size_t taken = 0;  // listing_state.line[0, taken) stands in out
  bool marked = false;
  engine::ScanWordRuns(upper_line, [&](engine::WordRun run) {
    const engine::WordRun word = WordOfRun(upper_line, run);
    if (word.length == 0 || word.length > text::kWordLength) return;
    const std::string_view id(upper_line.data() + word.start, word.length);
    if (dictionary::FindKey(listing_state.dictionary, id) == 0) return;
    // Room for a pair of double strikes around each word still to come (a
    // word and the character that ends it take two places at least) on top
    // of the room the line had, so that the new line never moves.
    if (!marked)
      out.reserve(listing_state.line.capacity() + (n - word.start) + 2);
    marked = true;
    out.append(listing_state.line, taken, word.start - taken);
    out.push_back(kDoubleStrike);
    out.append(listing_state.line, word.start, word.length);
    out.push_back(kDoubleStrike);
    taken = word.start + word.length;
  });
  if (!marked) return;
  out.append(listing_state.line, taken, std::string::npos);
  listing_state.line.swap(out);
}

void ConvertLine(ListingState& listing_state) {
  if (listing_state.line.empty()) return;
  Mask(listing_state);
  listing_state.line.insert(listing_state.line.begin(), ' ');
  listing_state.line.push_back(' ');
  listing_state.upper_line = text::Upper(listing_state.line);
  EmphasizeKeywords(listing_state);
  // upper_line has served; a long line's copy is not kept for the next one.
  if (listing_state.upper_line.size() > engine::kLongLine)
    std::string().swap(listing_state.upper_line);
  listing_state.line.erase(listing_state.line.begin());
  listing_state.line.pop_back();
  engine::Unmask(listing_state.line);
  MarkExtendedChars(listing_state.line);
}

}  // namespace listing

std::string LineNumber(std::uint64_t line_count) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4llu",
                static_cast<unsigned long long>(line_count));
  return buf;
}

void NextListingLine(ListingState& listing_state) {
  ++listing_state.line_count;
  listing::ConvertLine(listing_state);
}
