#include "console/key_decoder.h"

#include <algorithm>
#include <array>

#include "text/cp437.h"

namespace console {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 32;

// The keys that come as sequences, with their BIOS second codes plain, with
// Shift, with Ctrl and with Alt.
enum Named {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kNone
};

struct Codes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<Codes, kNone> kCodes = {{
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PgUp
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
    {59, 84, 94, 104},    {60, 85, 95, 105},  {61, 86, 96, 106},
    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111}, {67, 92, 102, 112},
    {68, 93, 103, 113},    // F1 .. F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};

// The xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).  Ctrl wins
// over Alt and Alt over Shift, as the PC has one code per key and state.
std::uint8_t CodeOf(Named key, int modifier) {
  const Codes& codes = kCodes[key];
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return codes.ctrl;
  if (bits & 2) return codes.alt;
  if (bits & 1) return codes.shift;
  return codes.plain;
}

constexpr int kCtrlModifier = 5;
constexpr int kShiftModifier = 2;
constexpr int kCtrlShiftModifier = 6;

Named FromCursorFinal(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return kNone;
  }
}

// ESC [ n ~ (VT220; 7 and 8 from rxvt).
Named FromTildeNumber(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Named>(kF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Named>(kF6 + n - 17);
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kNone;
  }
}

// Alt with a key of the main block: the PC gives 0 and the key's scan code.
int AltCode(std::uint8_t ch) {
  static constexpr char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirst[] = {16, 30, 44};
  const auto lower = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  for (int row = 0; row < 3; ++row) {
    const std::string_view keys = kRows[row];
    const auto at = keys.find(lower);
    if (at != std::string_view::npos) return kFirst[row] + static_cast<int>(at);
  }
  if (ch >= '1' && ch <= '9') return 120 + (ch - '1');
  switch (ch) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
    default:
      return 0;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The position of the first C0 control byte behind the Esc at in[0], or npos.
std::size_t FirstControl(std::string_view in) {
  for (std::size_t i = 1; i < in.size(); ++i) {
    if (static_cast<std::uint8_t>(in[i]) < 0x20) return i;
  }
  return std::string_view::npos;
}

// The numbers of a parameter string "n;m", empty ones as 1.
std::array<int, 2> Parameters(std::string_view params) {
  std::array<int, 2> values = {1, 1};
  std::size_t index = 0;
  int value = 0;
  bool any = false;
  for (const char c : params) {
    if (c == ';') {
      if (index < 2 && any) values[index] = value;
      ++index;
      value = 0;
      any = false;
    } else if (IsDigit(c) && value < 1000) {
      value = value * 10 + (c - '0');
      any = true;
    }
  }
  if (index < 2 && any) values[index] = value;
  return values;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, Millis now) {
  pending_.append(bytes);
  last_byte_ = now;
  Decode(false);
}

int KeyDecoder::Next(Millis now) {
  Decode(!pending_.empty() && now - last_byte_ >= kEscapeWait);
  if (keys_.empty()) return -1;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

int KeyDecoder::WaitMs(Millis now) const {
  if (pending_.empty()) return -1;
  return static_cast<int>(std::max<Millis>(0, last_byte_ + kEscapeWait - now));
}

bool KeyDecoder::TakeKey(std::uint8_t code) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == 0) {
      ++i;  // skip the second code of a two-code key
    } else if (keys_[i] == code) {
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void KeyDecoder::Decode(bool timed_out) {
  while (!pending_.empty()) {
    const std::string_view in = pending_;
    const auto first = static_cast<std::uint8_t>(in[0]);
    std::size_t used = 1;
    if (first == kEsc) {
      // A control byte cannot belong to a sequence: what came before it is
      // taken as if nothing more had followed, and the control byte is a key
      // of its own, so that a Ctrl+\ typed behind an Esc is never lost.
      const std::size_t control = FirstControl(in);
      used = control == std::string_view::npos
                 ? Escape(in, timed_out)
                 : Escape(in.substr(0, control), true);
    } else if (first == 0x7F) {
      Key(8);  // Backspace as terminals send it
    } else if (first < 0x80) {
      Key(first);
    } else {
      used = Utf8(in);
      // An unfinished character that waited long enough is dropped.
      if (used == 0 && timed_out) used = in.size();
    }
    if (used == 0) return;
    pending_.erase(0, used);
  }
}

std::size_t KeyDecoder::Escape(std::string_view in, bool timed_out) {
  if (in.size() == 1) {
    if (!timed_out) return 0;
    Key(kEsc);  // a lone Esc
    return 1;
  }
  const auto second = static_cast<std::uint8_t>(in[1]);
  if (second == '[' || second == 'O') {
    const std::size_t used = second == '[' ? Csi(in) : Ss3(in);
    if (used > 0 || !timed_out) return used;
    // Nothing followed the introducer: it was Alt with [ or O.
    if (in.size() == 2) {
      TwoCode(static_cast<std::uint8_t>(AltCode(second)));
      return 2;
    }
    return in.size();  // an unfinished sequence: dropped
  }
  if (second >= 0x80)
    return 1;  // Alt with a non-ASCII character: the character
  if (const int alt = AltCode(second)) TwoCode(static_cast<std::uint8_t>(alt));
  return 2;  // Alt keys the PC has no code for are dropped
}

std::size_t KeyDecoder::Csi(std::string_view in) {
  if (in.size() < 3) return 0;
  if (in[2] == '[') {  // Linux console: ESC [ [ A .. E are F1 .. F5
    if (in.size() < 4) return 0;
    if (in[3] >= 'A' && in[3] <= 'E') {
      TwoCode(CodeOf(static_cast<Named>(kF1 + (in[3] - 'A')), 1));
    }
    return 4;
  }
  std::size_t i = 2;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
  if (i == in.size()) return in.size() > kLongestSequence ? in.size() : 0;
  const char final = in[i];
  if (final < 0x40 || final > 0x7E) return i;  // broken off: drop what came
  const std::string_view params = in.substr(2, params_end - 2);
  const bool private_form = !params.empty() && params[0] >= 0x3C;
  if (private_form || params_end != i) return i + 1;  // mouse, reports, ...
  const auto [number, modifier] = Parameters(params);
  Named key = kNone;
  int mod = modifier;
  switch (final) {
    case '~':
      key = FromTildeNumber(number);
      break;
    case '^':
      key = FromTildeNumber(number);
      mod = kCtrlModifier;
      break;
    case '$':
      key = FromTildeNumber(number);
      mod = kShiftModifier;
      break;
    case '@':
      key = FromTildeNumber(number);
      mod = kCtrlShiftModifier;
      break;
    case 'Z':
      TwoCode(15);
      return i + 1;  // Shift+Tab
    default:
      key = FromCursorFinal(final);
  }
  if (key != kNone) TwoCode(CodeOf(key, mod));
  return i + 1;
}

std::size_t KeyDecoder::Ss3(std::string_view in) {
  std::size_t i = 2;
  while (i < in.size() && IsDigit(in[i])) ++i;
  if (i == in.size()) return in.size() > kLongestSequence ? in.size() : 0;
  const int modifier = Parameters(in.substr(2, i - 2))[0];
  const char final = in[i];
  if (const Named key = FromCursorFinal(final); key != kNone) {
    TwoCode(CodeOf(key, modifier));
  } else if (final >= 'a' && final <= 'd') {
    // rxvt: Ctrl with an arrow
    constexpr Named kArrows[] = {kUp, kDown, kRight, kLeft};
    TwoCode(CodeOf(kArrows[final - 'a'], kCtrlModifier));
  } else if (final == 'M') {
    Key(13);  // keypad Enter in application mode
  } else if (final >= 'j' && final <= 'y') {
    Key(static_cast<std::uint8_t>('*' +
                                  (final - 'j')));  // keypad * + , - . / 0-9
  } else if (final == 'X') {
    Key('=');
  }
  return i + 1;
}

std::size_t KeyDecoder::Utf8(std::string_view in) {
  char32_t cp = 0;
  std::size_t length = 0;
  switch (cp437::ReadUtf8(in, cp, length)) {
    case cp437::Utf8::kCut:
      return 0;  // the rest may still come
    case cp437::Utf8::kBroken:
      return length;  // no character: what came of it is dropped
    case cp437::Utf8::kWhole:
      break;
  }
  const int code = cp437::FromUnicode(cp);
  if (code >= 0x80) Key(static_cast<std::uint8_t>(code));
  return length;
}

}  // namespace console
