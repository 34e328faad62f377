// The byte streams the server reads its messages from and writes its answers
// to: a file descriptor, or a string, so that tests and benchmarks can drive
// the server within one process.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace lsp {

class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Reads up to size bytes into buffer and returns how many it read.  0
  // means the stream has ended (a read error ends it too).
  // REQUIRES: size > 0.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class ByteWriter {
 public:
  virtual ~ByteWriter() = default;
  // Writes all of bytes.  False when they could not all be written: the
  // reader has gone, and nothing written later would reach it.
  virtual bool Write(std::string_view bytes) = 0;
};

// Reads a blocking descriptor, which it does not own.
class FdReader final : public ByteReader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Writes to a blocking descriptor, which it does not own.  A reader that has
// gone makes the write fail with EPIPE only where SIGPIPE is ignored;
// otherwise that signal ends the program.
class FdWriter final : public ByteWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  bool Write(std::string_view bytes) override;

 private:
  int fd_;
};

// Gives the bytes of a string, at most chunk of them a read, as a pipe that
// delivers a message in pieces would.
// REQUIRES: chunk > 0.
class StringReader final : public ByteReader {
 public:
  explicit StringReader(
      std::string bytes,
      std::size_t chunk = std::numeric_limits<std::size_t>::max())
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t next_ = 0;
};

// Collects what is written to it.
class StringWriter final : public ByteWriter {
 public:
  bool Write(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace lsp
