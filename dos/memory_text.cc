#include "dos/memory_text.h"

#include <cstring>

#include "dos/line_scan.h"

namespace dos {

using runtime::kOk;

bool TextInMemory::Eof(int& err) {
  err = kOk;
  return pos_ == text_.size() || text_[pos_] == line_scan::kCtrlZ;
}

int TextInMemory::ReadLine(std::string& line) {
  last_line_end_ = LineEnd::kNone;
  const std::size_t stop =
      line_scan::NextStop(text_.data(), pos_, text_.size());
  line.assign(text_.data() + pos_, stop - pos_);
  pos_ = stop;
  if (stop == text_.size() || text_[stop] == line_scan::kCtrlZ) return kOk;
  ++pos_;
  if (text_[stop] == '\n') {
    last_line_end_ = LineEnd::kLf;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
    last_line_end_ = LineEnd::kCrLf;
  } else {
    last_line_end_ = LineEnd::kCr;
  }
  return kOk;
}

int TextInMemory::ScanFromStart(
    const std::function<void(std::string_view)>& chunk) {
  chunk(text_);
  return kOk;
}

int TextInMemory::CopyRestTo(ByteSink& out) {
  const std::string_view rest = RestAsCopied(Unread());
  pos_ = text_.size();
  return rest.empty() ? kOk : out.Write(rest);
}

int TextInMemory::ReadRest(std::string& bytes) {
  bytes.append(Unread());
  pos_ = text_.size();
  return kOk;
}

int RoomSink::Write(std::string_view bytes) {
  if (overflowed_ || bytes.size() > size_ - used_) {
    overflowed_ = true;
    return runtime::kDiskWrite;
  }
  std::memcpy(room_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return kOk;
}

std::string_view RestAsCopied(std::string_view rest) {
  return rest.find_first_not_of(line_scan::kCtrlZ) == std::string_view::npos
             ? std::string_view()
             : rest;
}

}  // namespace dos
