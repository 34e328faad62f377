// A text held in memory as the source of a pass over its lines, read as a
// text file of the same bytes reads (dos/line_source.h), and a string as the
// sink of what the pass makes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "dos/line_source.h"
#include "runtime/errors.h"

namespace dos {

class TextInMemory final : public LineSource {
 public:
  // The bytes must outlive the reading.
  explicit TextInMemory(std::string_view text) : text_(text) {}

  bool Eof(int& err) override;
  int ReadLine(std::string& line) override;
  LineEnd LastLineEnd() const override { return last_line_end_; }
  int ScanFromStart(
      const std::function<void(std::string_view)>& chunk) override;
  int CopyRestTo(ByteSink& out) override;
  int ReadRest(std::string& bytes) override;

  // What has not been read yet, Ctrl-Z bytes and all.
  std::string_view Unread() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  LineEnd last_line_end_ = LineEnd::kNone;
};

// What stands behind the lines of a text as a copy of it keeps it: nothing
// where it is made only of Ctrl-Z bytes.
std::string_view RestAsCopied(std::string_view rest);

// Appends every byte written to a string, which must outlive the sink.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  int Write(std::string_view bytes) override {
    text_.append(bytes);
    return runtime::kOk;
  }

 private:
  std::string& text_;
};

// Writes into a room of fixed size, which must outlive the sink; once what
// is written outgrows it, that write and every later one fail (kDiskWrite)
// and keep nothing.
class RoomSink final : public ByteSink {
 public:
  RoomSink(char* room, std::size_t size) : room_(room), size_(size) {}
  int Write(std::string_view bytes) override;
  bool overflowed() const { return overflowed_; }
  std::string_view Written() const { return {room_, used_}; }

 private:
  char* room_;
  std::size_t size_;
  std::size_t used_ = 0;
  bool overflowed_ = false;
};

}  // namespace dos
