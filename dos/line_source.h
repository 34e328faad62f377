// The two ends of a pass over the lines of a text: where the lines come from
// and where the bytes made of them go.  A text file is both ends
// (dos/text_file.h); a text held in memory and a string are the other pair
// (dos/memory_text.h), so that a caller working in memory needs no file.
//
// Lines are DOS text lines: a line ends at CR, at CR LF or at a lone LF, and
// a Ctrl-Z ends the text.  Every operation returns a DOS error number (kOk
// on success).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// How a line that was read ended.
enum class LineEnd { kNone, kCrLf, kCr, kLf };

// Takes bytes in the order written.
class ByteSink {
 public:
  virtual int Write(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

class LineSource {
 public:
  // True when the text is exhausted: no byte is left, or the next one is a
  // Ctrl-Z.  err receives a read error.
  virtual bool Eof(int& err) = 0;
  // Reads the next line whole, however long (without its line end), and
  // consumes the line end.  At a Ctrl-Z it stops in front of it.
  virtual int ReadLine(std::string& line) = 0;
  // How the line read last ended (kNone: at the end of the text).
  virtual LineEnd LastLineEnd() const = 0;
  // Gives every byte of the text from its start to chunk, in order and in
  // pieces, whatever has been read of it; what is read next stays as it was.
  virtual int ScanFromStart(
      const std::function<void(std::string_view)>& chunk) = 0;
  // Copies every byte not read yet to out as it stands, unless the rest is
  // made only of Ctrl-Z bytes, which are dropped.
  virtual int CopyRestTo(ByteSink& out) = 0;
  // Appends every byte not read yet to bytes, as it stands.
  virtual int ReadRest(std::string& bytes) = 0;

 protected:
  ~LineSource() = default;
};

}  // namespace dos
