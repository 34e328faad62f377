// For tests: text edits applied as an editor applies them, from their
// positions alone.  It reads lines and code units after the protocol on its
// own, apart from the server's code, and fails the test on a position that
// splits a character or a line end, or that lies past its line's end, and on
// edits that are out of order or overlap.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lsp/positions.h"
#include "lsp/text_edits.h"

namespace lsp::testing {

inline std::size_t SequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

inline std::size_t UnitsOf(std::size_t sequence_length,
                           PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::kUtf8:
      return sequence_length;
    case PositionEncoding::kUtf16:
      return sequence_length == 4 ? 2 : 1;
    case PositionEncoding::kUtf32:
      return 1;
  }
  return 1;
}

inline std::size_t OffsetOf(std::string_view text, Position p,
                            PositionEncoding encoding) {
  std::size_t i = 0;
  for (std::size_t line = 0; line < p.line; ++i) {
    if (i >= text.size()) {
      ADD_FAILURE() << "line " << p.line << " is past the end";
      return text.size();
    }
    if (text[i] == '\n' ||
        (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  std::size_t units = 0;
  while (units < p.character) {
    if (i >= text.size() || text[i] == '\r' || text[i] == '\n') {
      ADD_FAILURE() << "character " << p.character << " of line " << p.line
                    << " is past its end";
      return i;
    }
    const std::size_t length = SequenceLength(text[i]);
    units += UnitsOf(length, encoding);
    i += length;
  }
  if (units != p.character) {
    ADD_FAILURE() << "character " << p.character << " of line " << p.line
                  << " splits a character";
  }
  return i;
}

inline std::string ApplyEdits(std::string_view text,
                              const std::vector<TextEdit>& edits,
                              PositionEncoding encoding) {
  std::string result;
  std::size_t done = 0;
  for (const TextEdit& edit : edits) {
    const std::size_t start = OffsetOf(text, edit.start, encoding);
    const std::size_t end = OffsetOf(text, edit.end, encoding);
    if (start < done || end < start) {
      ADD_FAILURE() << "edits out of order or overlapping";
      return result;
    }
    result.append(text.substr(done, start - done));
    result.append(edit.new_text);
    done = end;
  }
  result.append(text.substr(done));
  return result;
}

}  // namespace lsp::testing
