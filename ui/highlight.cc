#include "ui/highlight.h"

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace ui {

namespace {

std::uint8_t HighlightedAttr(std::uint8_t attr) {
  constexpr std::uint8_t kBackgroundBits = 0x70;
  return static_cast<std::uint8_t>((attr & kBackgroundBits) | kHighlightColour);
}

}  // namespace

void WriteHighlighted(const text::Str80& text) {
  const std::uint8_t saved = console::TextAttr();
  bool an = false;
  std::string_view rest = text.view();
  while (!rest.empty()) {
    const std::size_t marker = rest.find(kHighlightMark);
    console::Write(rest.substr(0, marker));
    if (marker == std::string_view::npos) break;
    an = !an;
    console::SetTextAttr(an ? HighlightedAttr(saved) : saved);
    rest.remove_prefix(marker + 1);
  }
}

}  // namespace ui
