// One source line as the listing shows it: the text of the rewritten file,
// unchanged, with dictionary words of the program text between two ^D bytes
// (WordStar's double strike) and every character of 0x80 or above written as
// the extended-character sequence ESC, character, 0x1C.
//
// The line is masked by the line engine's scan (engine/comment_scan.h:
// strings and comments carry bit 7; a character of 0x80 or above carries a
// kMarker marker in front, inside and outside strings alike, and so does a
// NUL byte of the program text), but without the umlaut conversion: the
// listing shows the file as it stands.  Mask, EmphasizeKeywords and ConvertLine
// are the listing's own steps; they live in namespace listing, apart from the
// line engine's Mask (engine/masking.h), which masks the engine's line state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "engine/comment_scan.h"

// The state of one listing, carried from line to line.
struct ListingState {
  explicit ListingState(const dictionary::Dictionary& dictionary)
      : dictionary(dictionary) {}

  engine::OpenText open_text =
      engine::OpenText::kNone;   // string or comment open, across lines
  std::uint64_t line_count = 0;  // number of the current source line, from 1
  std::string line;              // the line being converted, of any length
  std::string upper_line;        // upper-case copy of line

  const dictionary::Dictionary& dictionary;
};

namespace listing {

constexpr char kDoubleStrike = '\x04';   // ^D: double strike on and off
constexpr char kExtendedOpen = '\x1B';   // in front of an extended character
constexpr char kExtendedClose = '\x1C';  // behind it

// Masks strings and comments of listing_state.line and marks every character of 0x80 or
// above and every NUL byte; what stays open carries over in listing_state.open_text.
void Mask(ListingState& listing_state);
// On the framed, masked line: puts kDoubleStrike in front of and behind every
// word of the program text that the dictionary holds.  The word keeps its
// spelling.
void EmphasizeKeywords(ListingState& listing_state);
// Converts listing_state.line in place into the text the listing shows for it.
void ConvertLine(ListingState& listing_state);

}  // namespace listing

// The line number as the listing writes it: right-aligned in four columns,
// wider when it needs more digits.
std::string LineNumber(std::uint64_t line_count);

// One source line read into listing_state.line: counts it in listing_state.line_count and converts it.
// The listing line is then LineNumber(listing_state.line_count), ": " and listing_state.line.
void NextListingLine(ListingState& listing_state);
