// Where the keys of console::ReadKey come from: a test's script, the bytes of a
// non-terminal standard input, or the terminal's decoded key sequences.  All
// of them deliver a stream of key bytes in the PC's convention (a two-code
// key is 0 followed by its second code).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace console {

class KeySource {
 public:
  static constexpr int kEndOfInput = -1;
  // A signal woke the wait; the caller looks at its requests and asks again.
  static constexpr int kInterrupted = -2;

  virtual ~KeySource() = default;
  // Waits for the next key byte; kEndOfInput when there will be none.
  virtual int Next() = 0;
  // Reads what is already waiting without blocking, so that a Ctrl-Break
  // typed while the program works is noticed; other keys stay queued.
  virtual void Poll() {}
};

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::string keys) : keys_(std::move(keys)) {}
  int Next() override;

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// Bytes of a file descriptor as they stand, without any escape decoding.
class StreamKeys : public KeySource {
 public:
  explicit StreamKeys(int fd) : fd_(fd) {}
  int Next() override;

 private:
  int fd_;
  unsigned char buffer_[512];
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
};

}  // namespace console
