// Positions in a text as the protocol gives them: a line, counted from 0,
// and a character offset within it in the code units of the negotiated
// encoding.  Lines end with LF, CR LF or a lone CR, as the protocol counts
// them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lsp {

enum class PositionEncoding { kUtf8, kUtf16, kUtf32 };

// The protocol's name of the encoding: "utf-8", "utf-16" or "utf-32".
std::string_view NameOf(PositionEncoding encoding);
std::optional<PositionEncoding> EncodingNamed(std::string_view name);

struct Position {
  std::size_t line = 0;
  std::size_t character = 0;
  bool operator==(const Position&) const = default;
};

// The code units bytes take in the encoding.  REQUIRES: bytes is valid UTF-8.
std::size_t CodeUnits(std::string_view bytes, PositionEncoding encoding);

// A text's lines, found in one pass, and the positions of its offsets, each
// at the cost of its own line's prefix.  A text of n line ends has n + 1
// lines, the last one empty when the text ends with a line end.
class LineIndex {
 public:
  // The text must outlive the index.
  explicit LineIndex(std::string_view text);

  std::size_t LineCount() const { return starts_.size(); }
  // The offset of the line's first byte; the text's size for LineCount().
  // REQUIRES: line <= LineCount().
  std::size_t LineStart(std::size_t line) const {
    return line < starts_.size() ? starts_[line] : text_.size();
  }
  // The line with its line end.  REQUIRES: line < LineCount().
  std::string_view Line(std::size_t line) const {
    return text_.substr(starts_[line], LineStart(line + 1) - starts_[line]);
  }
  // REQUIRES: offset <= the text's size, not inside a UTF-8 sequence nor
  // between the CR and the LF of a line end; the text is valid UTF-8.
  Position PositionOf(std::size_t offset, PositionEncoding encoding) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

}  // namespace lsp
