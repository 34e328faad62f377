// Turns the bytes a terminal sends for the keyboard into the PC's key bytes:
// xterm, VT220 and Linux-console escape sequences become two-code keys (0 and
// the BIOS second code), Esc followed by a letter is that Alt key, Backspace
// (DEL, 127) becomes 8, and UTF-8 characters become their code page 437 code.
// Unknown sequences and characters without a code are dropped.
//
// The decoder does no I/O and reads no clock: the caller feeds bytes with the
// time they arrived and asks for keys with the time it is now, so that a lone
// Esc can be told from the start of a sequence by a short wait.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace console {

class KeyDecoder {
 public:
  using Millis = std::int64_t;
  // How long an Esc (or any unfinished sequence) waits for its next byte.
  static constexpr Millis kEscapeWait = 25;

  void Feed(std::string_view bytes, Millis now);
  // The next key byte, or -1 when none is decided yet at this time.
  int Next(Millis now);
  // How long the caller may wait for more bytes before Next has to decide
  // what it holds back; -1 when nothing is held back.
  int WaitMs(Millis now) const;
  // Takes the first waiting one-code key equal to code out of the queue
  // (Ctrl-Break typed ahead while the program works); true if there was one.
  bool TakeKey(std::uint8_t code);

 private:
  void Decode(bool timed_out);
  void Key(std::uint8_t code) { keys_.push_back(code); }
  void TwoCode(std::uint8_t second) {
    keys_.push_back(0);
    keys_.push_back(second);
  }
  // Each returns the number of bytes it took from pending_, or 0 when the
  // bytes there are not complete yet.
  std::size_t Escape(std::string_view in, bool timed_out);
  std::size_t Csi(std::string_view in);
  std::size_t Ss3(std::string_view in);
  std::size_t Utf8(std::string_view in);

  std::string pending_;
  std::deque<std::uint8_t> keys_;
  Millis last_byte_ = 0;
};

}  // namespace console
