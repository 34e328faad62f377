#include "lsp/positions.h"

#include <algorithm>
#include <iterator>

namespace lsp {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A lead byte of four bytes: a code point past U+FFFF, two UTF-16 units.
bool IsAstralLead(char c) { return static_cast<unsigned char>(c) >= 0xF0; }

}  // namespace

std::string_view NameOf(PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::kUtf8:
      return "utf-8";
    case PositionEncoding::kUtf16:
      return "utf-16";
    case PositionEncoding::kUtf32:
      return "utf-32";
  }
  return "utf-16";
}

std::optional<PositionEncoding> EncodingNamed(std::string_view name) {
  for (PositionEncoding e : {PositionEncoding::kUtf8, PositionEncoding::kUtf16,
                             PositionEncoding::kUtf32}) {
    if (NameOf(e) == name) return e;
  }
  return std::nullopt;
}

std::size_t CodeUnits(std::string_view bytes, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return bytes.size();
  std::size_t units = 0;
  for (char c : bytes) {
    if (IsContinuation(c)) continue;
    units += encoding == PositionEncoding::kUtf16 && IsAstralLead(c) ? 2 : 1;
  }
  return units;
}

LineIndex::LineIndex(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The LF of a CR LF ends the line.
    if (c == '\n' ||
        (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      starts_.push_back(i + 1);
    }
  }
}

Position LineIndex::PositionOf(std::size_t offset,
                               PositionEncoding encoding) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::size_t line = std::distance(starts_.begin(), after) - 1;
  const std::size_t start = starts_[line];
  return {line, CodeUnits(text_.substr(start, offset - start), encoding)};
}

}  // namespace lsp
