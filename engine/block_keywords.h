// The words the nesting stage tests lines for, and what the rewriting pass
// of a line finds of them.  Every keyword is made of letters only, so each
// occurrence of one lies inside a single run of identifier characters, and a
// whole-word occurrence is a run that equals the keyword: the pass looks up
// each run once, as it writes it.
//
// Inline, and no .cc: the pass over the line (engine/rewrite_pass.cc) tests
// every run of 3 to 14 characters and notes every character of the program
// text through here.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/char_class.h"

namespace engine {

namespace nesting {

enum Keyword : std::uint8_t {
  kNoKeyword,
  // openers, in table order
  kBegin,
  kRepeat,
  kCase,
  kTry,
  kAsm,
  kInitialization,
  // closers
  kUntil,
  kEnd,
  // the tests' tables
  kUses,
  kUnit,
  kProgram,
  kLibrary,
  kInterface,
  kImplementation,
  kPublished,
  kProtected,
  kRecord,
  kObject,
  kClass,
  kPrivate,
  kPublic,
  kFunction,
  kProcedure,
  kFinally,
  kExcept,
  kVar,
  kType,
  kConst,
  kLabel,
  kKeywordCount
};
static_assert(kKeywordCount <= 32, "one bit for each keyword");

inline constexpr std::array<std::string_view, kKeywordCount> kKeywordText = {
    "",
    "BEGIN",
    "REPEAT",
    "CASE",
    "TRY",
    "ASM",
    "INITIALIZATION",
    "UNTIL",
    "END",
    "USES",
    "UNIT",
    "PROGRAM",
    "LIBRARY",
    "INTERFACE",
    "IMPLEMENTATION",
    "PUBLISHED",
    "PROTECTED",
    "RECORD",
    "OBJECT",
    "CLASS",
    "PRIVATE",
    "PUBLIC",
    "FUNCTION",
    "PROCEDURE",
    "FINALLY",
    "EXCEPT",
    "VAR",
    "TYPE",
    "CONST",
    "LABEL"};

// The characters of a keyword as two words of eight, zero behind its end,
// the bytes in memory order from the lowest up.
struct KeywordWords {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};

inline constexpr std::array<KeywordWords, kKeywordCount> kKeywordWords = [] {
  std::array<KeywordWords, kKeywordCount> words{};
  for (std::size_t w = 0; w < kKeywordCount; ++w) {
    const std::string_view text = kKeywordText[w];
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::uint64_t& word = i < 8 ? words[w].low : words[w].high;
      word |= std::uint64_t{static_cast<unsigned char>(text[i])}
              << (8 * (i % 8));
    }
  }
  return words;
}();

// Whether the n characters at p (from 3 to 14) are keyword w.
// REQUIRES: 8 characters past them may be read.
inline bool IsKeyword(const char* p, std::size_t n, Keyword w) {
  if constexpr (std::endian::native != std::endian::little) {
    return kKeywordText[w].size() == n &&
           std::memcmp(p, kKeywordText[w].data(), n) == 0;
  }
  std::uint64_t low;
  std::memcpy(&low, p, 8);
  if (n < 8)
    return (low & ((std::uint64_t{1} << (8 * n)) - 1)) == kKeywordWords[w].low;
  if (low != kKeywordWords[w].low) return false;
  std::uint64_t high;
  std::memcpy(&high, p + 8, 8);
  return (high & ((std::uint64_t{1} << (8 * (n - 8))) - 1)) ==
         kKeywordWords[w].high;
}

// The keyword that a run of identifier characters is, or kNoKeyword; the
// caller knows the run's length to lie within 3 to 14.
// REQUIRES: 8 characters past the run may be read.
inline Keyword KeywordAt(const char* p, std::size_t n) {
  auto is = [p, n](Keyword w) { return IsKeyword(p, n, w) ? w : kNoKeyword; };
  switch (n) {
    case 3:
      switch (p[0]) {
        case 'T':
          return is(kTry);
        case 'A':
          return is(kAsm);
        case 'E':
          return is(kEnd);
        case 'V':
          return is(kVar);
      }
      return kNoKeyword;
    case 4:
      switch (p[0]) {
        case 'C':
          return is(kCase);
        case 'T':
          return is(kType);
        case 'U':
          return p[1] == 'S' ? is(kUses) : is(kUnit);
      }
      return kNoKeyword;
    case 5:
      switch (p[0]) {
        case 'B':
          return is(kBegin);
        case 'U':
          return is(kUntil);
        case 'C':
          return p[1] == 'L' ? is(kClass) : is(kConst);
        case 'L':
          return is(kLabel);
      }
      return kNoKeyword;
    case 6:
      switch (p[0]) {
        case 'R':
          return p[2] == 'P' ? is(kRepeat) : is(kRecord);
        case 'O':
          return is(kObject);
        case 'P':
          return is(kPublic);
        case 'E':
          return is(kExcept);
      }
      return kNoKeyword;
    case 7:
      switch (p[0]) {
        case 'P':
          return p[2] == 'O' ? is(kProgram) : is(kPrivate);
        case 'L':
          return is(kLibrary);
        case 'F':
          return is(kFinally);
      }
      return kNoKeyword;
    case 8:
      return p[0] == 'F' ? is(kFunction) : kNoKeyword;
    case 9:
      switch (p[0]) {
        case 'I':
          return is(kInterface);
        case 'P':
          if (p[2] == 'B') return is(kPublished);
          return p[3] == 'T' ? is(kProtected) : is(kProcedure);
      }
      return kNoKeyword;
    case 14:
      if (p[0] != 'I') return kNoKeyword;
      return p[2] == 'I' ? is(kInitialization) : is(kImplementation);
  }
  return kNoKeyword;
}

// What the pass over a line finds for the nesting tests, in the positions
// of the rewritten line (from 0): the block keywords' part of the pass.
struct LineFindings {
  static constexpr std::size_t kNowhere = ~std::size_t{0};

  bool visible = false;  // a character from 33 to 126 in program text
  // "END;" occurs, even as the tail of a longer word.
  bool end_semicolon = false;
  std::uint32_t seen = 0;  // bit w: keyword w occurs as a whole word
  // Its first position, valid where seen says so.
  std::array<std::uint32_t, kKeywordCount> first;
  long long count = 0;  // whole BEGIN ... INITIALIZATION less UNTIL, END
  std::size_t end_run_at = kNowhere;  // behind a run that ends in "END"

  // Notes the run of length characters at start of the upper-case line.
  void NoteRun(const char* upper, std::size_t start, std::size_t length) {
    visible = true;
    const char* const word = upper + start;
    if (length >= 3 && word[length - 3] == 'E' && word[length - 2] == 'N' &&
        word[length - 1] == 'D')
      end_run_at = start + length;
    if (length < 3 || length > 14) return;
    const Keyword w = KeywordAt(word, length);
    if (w == kNoKeyword) return;
    if ((seen >> w & 1u) == 0) {
      seen |= 1u << w;
      first[w] = static_cast<std::uint32_t>(start);
    }
    if (w <= kInitialization)
      ++count;
    else if (w <= kEnd)
      --count;
  }

  // Notes c, a character of the program text that is neither an identifier
  // character nor a blank, written at position at.
  void NoteMark(unsigned char c, std::size_t at) {
    visible |= char_class::Is(static_cast<char>(c), char_class::kVisible);
    if (at == end_run_at && c == ';') end_semicolon = true;
  }
};

}  // namespace nesting

}  // namespace engine
