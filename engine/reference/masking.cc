// Masking of string literals and comments, and the removal of the masks,
// one character at a time.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reference/reference.h"

namespace reference {

namespace {

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where a character stands for the masking.
struct CharKind {
  bool inside;     // inside a string or comment: masked
  bool in_string;  // inside a string: converted
};

// Follows the state over the line and tells each character's place: an
// opening delimiter is inside, a closing one outside.
std::vector<CharKind> CharKinds(const std::string& line,
                                engine::OpenText& open_flag) {
  std::vector<CharKind> kinds;
  bool line_comment = false;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = line[i];
    const char after = i + 1 < n ? line[i + 1] : ' ';
    bool pair = false;  // the character and the next one open or close
    if (line_comment) {
    } else if (open_flag == engine::OpenText::kNone) {
      if (c == '\'') open_flag = engine::OpenText::kString;
      if (c == '{') open_flag = engine::OpenText::kBraceComment;
      if (c == '(' && after == '*') {
        open_flag = engine::OpenText::kParenStarComment;
        pair = true;
      }
      if (c == '/' && after == '/') line_comment = true;
    } else if (open_flag == engine::OpenText::kString && c == '\'') {
      open_flag = engine::OpenText::kNone;
    } else if (open_flag == engine::OpenText::kBraceComment && c == '}') {
      open_flag = engine::OpenText::kNone;
    } else if (open_flag == engine::OpenText::kParenStarComment && c == '*' &&
               after == ')') {
      open_flag = engine::OpenText::kNone;
      pair = true;
    }
    const CharKind kind{
        line_comment || open_flag != engine::OpenText::kNone,
        !line_comment && open_flag == engine::OpenText::kString};
    kinds.push_back(kind);
    if (pair) {
      kinds.push_back(kind);
      ++i;
    }
  }
  return kinds;
}

}  // namespace

void Mask(engine::LineState& line_state) {
  const std::vector<CharKind> kinds =
      CharKinds(line_state.line, line_state.open_text);
  // The masked line is built into a second string: inserting the markers in
  // place would cost time quadratic in the length of the line.
  std::string masked;
  masked.reserve(line_state.line.size() + line_state.line.size() / 4 + 2);
  const auto put = [&masked](char c, bool inside) {
    if (inside && !IsHigh(c)) {
      masked.push_back(static_cast<char>(c | 0x80));
    } else if (IsHigh(c) || c == engine::kMarker) {
      // Protected text of 0x80 and above, and such bytes or NUL bytes in the
      // program text, stand behind a marker so that unmasking keeps them.
      masked.push_back(engine::kMarker);
      masked.push_back(c);
    } else {
      masked.push_back(c);
    }
  };
  for (std::size_t i = 0; i < line_state.line.size(); ++i) {
    const char c = line_state.line[i];
    const bool converted = kinds[i].in_string &&
                           line_state.umlauts != engine::UmlautForm::kNone &&
                           engine::ConvertUmlaut(c) != c;
    if (!converted) {
      put(c, kinds[i].inside);
    } else if (line_state.umlauts == engine::UmlautForm::kUtf8) {
      for (const char byte : engine::Utf8Umlaut(c)) put(byte, true);
    } else {
      put(engine::ConvertUmlaut(c), true);
    }
  }
  line_state.line.swap(masked);
}

void Unmask(std::string& line) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == engine::kMarker) {
      // The marked character moves into the position and is passed over.
      line.erase(i, 1);
    } else {
      line[i] = static_cast<char>(static_cast<unsigned char>(line[i]) & 0x7F);
    }
    ++i;
  }
}

}  // namespace reference
