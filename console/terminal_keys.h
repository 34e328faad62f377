// Keys from the terminal in raw mode, decoded into the PC's key bytes.
//
// Ctrl+\ is this console's Ctrl-Break: while break checking is on it raises
// a break request instead of arriving as a key (with checking off it is the
// key 28, as on the PC).  Ctrl+C arrives as the key 3.
#pragma once

#include <functional>

#include "console/key_decoder.h"
#include "console/keys.h"

namespace console {

class TerminalKeys : public KeySource {
 public:
  static constexpr int kCtrlBackslash = 0x1C;

  TerminalKeys(int fd, std::function<bool()> check_break)
      : fd_(fd), check_break_(std::move(check_break)) {}
  int Next() override;
  void Poll() override;

 private:
  bool ReadWaiting();  // false at the end of the input

  int fd_;
  std::function<bool()> check_break_;
  KeyDecoder decoder_;
  bool second_code_next_ = false;
};

}  // namespace console
