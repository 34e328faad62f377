#include "format/hervorheben.h"

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace {

std::uint8_t Hervorgehoben(std::uint8_t attr) {
  constexpr std::uint8_t kHintergrund = 0x70;
  return static_cast<std::uint8_t>((attr & kHintergrund) | kHervorhebungsfarbe);
}

}  // namespace

void Hervorheben(const Str80& S) {
  const std::uint8_t gespeichert = crt::TextAttr();
  bool an = false;
  std::string_view rest = S.view();
  while (!rest.empty()) {
    const std::size_t marke = rest.find(kHervorhebungszeichen);
    crt::Write(rest.substr(0, marke));
    if (marke == std::string_view::npos) break;
    an = !an;
    crt::SetTextAttr(an ? Hervorgehoben(gespeichert) : gespeichert);
    rest.remove_prefix(marke + 1);
  }
}
