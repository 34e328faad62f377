// Blank compaction: every blank that does not keep two words apart goes.
//
// The rules delete a blank and look at the character that moves into its
// place next; a blank whose neighbours would join into a comment opener
// stays.  Each step is written as one filter over the line, which gives the
// same result in linear time (the tests hold them against the deleting form).
#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "engine/reference/reference.h"

namespace reference {

namespace {

// '0'..'9', 'A'..'Z', '_', 'a'..'z': what a blank may stand between.
bool IsAlphaChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '_';
}

// Left and right, without the blank between them, would open a comment:
// "(*", or "//" where the right one may be the masked opening of a // comment.
bool OpensComment(char left, char right) {
  return (left == '(' && right == '*') ||
         (left == '/' && (right == '/' || right == static_cast<char>(0xAF)));
}

// Drops a blank whose right neighbour is outside Alpha.  The neighbour of the
// blank at a position is always the character that followed it in the line
// (only blanks at or behind the scan go), and the last character is never
// dropped.
void BeforeSpecialChars(std::string& line, std::size_t start) {
  const std::size_t n = line.size();
  std::size_t out = 0;
  for (std::size_t i = start; i < n; ++i) {
    const bool gone = line[i] == ' ' && i + 1 < n &&
                      !IsAlphaChar(line[i + 1]) &&
                      !(out > 0 && OpensComment(line[out - 1], line[i + 1]));
    if (!gone) line[out++] = line[i];
  }
  line.resize(out);
}

// Drops a blank whose left neighbour, the last character kept, is outside
// Alpha.  The first character is never dropped.
void AfterSpecialChars(std::string& line) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool gone =
        c == ' ' && out > 0 && !IsAlphaChar(line[out - 1]) &&
        !(i + 1 < line.size() && OpensComment(line[out - 1], line[i + 1]));
    if (!gone) line[out++] = c;
  }
  line.resize(out);
}

}  // namespace

void CompactBlanks(engine::LineState& line_state) {
  std::size_t start = 0;
  while (start < line_state.line.size() && line_state.line[start] == ' ')
    ++start;
  BeforeSpecialChars(line_state.line, start);
  AfterSpecialChars(line_state.line);
}

}  // namespace reference
