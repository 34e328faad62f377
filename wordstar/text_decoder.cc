#include "wordstar/text_decoder.h"

#include <cstdint>

#include "text/cp437.h"

namespace wordstar {

namespace {

constexpr char kBoldControl = '\x02';
constexpr char kDoubleStrikeControl = '\x04';
constexpr char kTab = '\x09';
constexpr char kBindingSpace = '\x0F';
constexpr char kUnderlineControl = '\x13';
constexpr char kExtendedOpen = '\x1B';
constexpr char kExtendedClose = '\x1C';

std::uint8_t ToggleOf(char c) {
  switch (c) {
    case kBoldControl:
      return kBold;
    case kDoubleStrikeControl:
      return kDoubleStrike;
    case kUnderlineControl:
      return kUnderline;
    default:
      return kPlain;
  }
}

char32_t CharacterOf(char byte) {
  return cp437::ToUnicode(static_cast<std::uint8_t>(byte));
}

}  // namespace

StyledText DecodeText(std::string_view bytes) {
  StyledText text;
  text.chars.reserve(bytes.size());
  text.emphasis.reserve(bytes.size());
  std::uint8_t emphasis = kPlain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (const std::uint8_t toggle = ToggleOf(c); toggle != kPlain) {
      emphasis ^= toggle;
    } else if (c == kExtendedOpen && i + 2 < bytes.size() &&
               bytes[i + 2] == kExtendedClose) {
      text.Append(CharacterOf(bytes[i + 1]), emphasis);
      i += 2;
    } else if (c == kTab) {
      do {
        text.Append(U' ', emphasis);
      } while (text.size() % kTabWidth != 0);
    } else if (c == kBindingSpace) {
      text.Append(U' ', emphasis);
    } else {
      text.Append(CharacterOf(c), emphasis);
    }
  }
  return text;
}

}  // namespace wordstar
