// DOS text files read and written through the caller's 8192-byte buffer.
#include "dos/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "dos/files.h"
#include "dos/host_path.h"
#include "dos/line_scan.h"
#include "dos/name_list.h"
#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/signals.h"

namespace dos {

using runtime::FromErrno;
using runtime::kAccessDenied;
using runtime::kDiskRead;
using runtime::kDiskWrite;
using runtime::kFileNotAssigned;
using runtime::kFileNotFound;
using runtime::kFileNotOpen;
using runtime::kFileNotOpenForInput;
using runtime::kFileNotOpenForOutput;
using runtime::kOk;

namespace {

using line_scan::kCtrlZ;

// Writes count Ctrl-Z bytes to out.
int WriteCtrlZ(ByteSink& out, std::uint64_t count) {
  // On the stack, not a static: a worker thread writes it too, and a static
  // would be destroyed by exit() while such a thread could still run.
  std::array<char, 512> block;
  block.fill(kCtrlZ);
  while (count > 0) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, block.size()));
    if (const int e = out.Write(std::string_view(block.data(), n)); e != kOk) {
      return e;
    }
    count -= n;
  }
  return kOk;
}

// Whether the work file at path was given no extended attributes by its
// directory, as the run's listing of that directory found it.
bool GivenNoAttributes(const DirectoryListing* listing,
                       const std::string& path) {
  const std::string_view dir =
      std::string_view(path).substr(0, path.rfind('/') + 1);
  return listing != nullptr && listing->Lists(dir) &&
         !listing->GivesNewFilesAttributes();
}

// Whether a file made without a name can be given one: through the link
// /proc/self/fd has for its descriptor.  Known once.
bool LinksUnnamedFiles() {
  static const bool links = ::access("/proc/self/fd", X_OK) == 0;
  return links;
}

}  // namespace

bool MakesUnnamedFiles(std::string_view dos_dir) {
  std::string dir;
  if (!LinksUnnamedFiles() || ResolvePath(dos_dir, dir) != kOk) return false;
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);  // and it is gone
  return true;
}

TextFile::~TextFile() { CloseQuietly(); }

void TextFile::Assign(std::string_view dos_path,
                      const DirectoryListing* listing) {
  CloseQuietly();
  name_ = std::string(dos_path);
  listing_ = listing;
  host_path_.clear();
  if (!buffer_) buffer_ = std::make_unique<TextBuffer>();
}

void TextFile::FreeBuffer() {
  if (!IsOpen() || completed_) buffer_.reset();
}

void TextFile::AssignDescriptor(int fd, bool writing, std::string_view name) {
  Assign(name);
  fd_ = fd;
  borrowed_ = true;
  writing_ = writing;
  pos_ = end_ = 0;
  eof_ = false;
}

void TextFile::Opened(int fd, std::string path, bool writing,
                      const struct stat& st) {
  fd_ = fd;
  created_plain_ = unnamed_ = completed_ = false;
  host_path_ = std::move(path);
  opened_ = st;
  writing_ = writing;
  pos_ = end_ = 0;
  eof_ = false;
  last_line_end_ = LineEnd::kNone;
}

int TextFile::Prepare(Op op, std::string& path, bool exclusive,
                      host::HostPlace* found) {
  if (buffer_ == nullptr) return kFileNotAssigned;
  if (const int f = disk_->Allow(op, name_); f != kOk) return f;
  CloseQuietly();
  if (name_.empty()) return kFileNotFound;
  host::HostPlace own;
  host::HostPlace& place = found != nullptr ? *found : own;
  const int e = host::Resolve(
      name_, place, listing_,
      exclusive ? host::LastName::kToCreate : host::LastName::kAny);
  if (e != kOk) return e;
  // The lookup's lstat of the name, where it made one, tells a link.
  through_link_ =
      place.last != host::LookupResult::kPresent || S_ISLNK(place.lst.st_mode);
  path = std::move(place.path);
  return kOk;
}

int TextFile::Reset() {
  std::string path;
  if (const int e = Prepare(Op::kOpen, path); e != kOk) return e;
  // Opened without waiting, so that a pipe in a file's place is refused
  // instead of waiting for a writer; only ordinary files are read.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kFileNotFound);
  // O_NONBLOCK stays: it changes nothing for an ordinary file.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  Opened(fd, std::move(path), false, st);
  return kOk;
}

int TextFile::Rewrite() {
  std::string path;
  if (const int e = Prepare(Op::kCreate, path); e != kOk) return e;
  // Never through a link and never waiting on a pipe or a device: only an
  // ordinary file is emptied, and only once it is known to be one.
  const int fd = ::open(
      path.c_str(),
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
      0666);
  if (fd < 0) {
    return errno == ELOOP || errno == ENXIO ? kAccessDenied
                                            : FromErrno(errno, kAccessDenied);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_mode & S_IWUSR) ==
          0 ||  // read-only for every user, as DOS shows it
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return kAccessDenied;
  }
  st.st_size = 0;
  Opened(fd, std::move(path), true, st);
  return kOk;
}

int TextFile::CreateNew(unsigned mode) {
  // The lookup finds an existing entry in any letter case, so that the
  // exclusive creation fails on it too.
  std::string path;
  if (const int e = Prepare(Op::kCreate, path, /*exclusive=*/true); e != kOk) {
    return e;
  }
  // A signal that ends the program at once must find the new file tracked,
  // so that it is removed, not left to stop the next run.
  const runtime::signals::HoldSignals until_tracked;
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
             mode & 07777);
  if (fd < 0) return FromErrno(errno, kAccessDenied);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = FromErrno(errno, kAccessDenied);
    ::unlink(path.c_str());
    ::close(fd);
    return e;
  }
  TrackWorkFile(path, st);
  const bool plain = GivenNoAttributes(listing_, path);
  Opened(fd, std::move(path), true, st);
  created_plain_ = plain;
  return kOk;
}

int TextFile::CreateUnnamed(bool& unsupported) {
  unsupported = !LinksUnnamedFiles();
  if (unsupported) return kAccessDenied;
  std::string path;
  host::HostPlace place;
  if (const int e = Prepare(Op::kCreate, path, /*exclusive=*/true, &place);
      e != kOk) {
    return e;
  }
  // Another spelling of the name, which the exclusive link would not find.
  if (place.last == host::LookupResult::kPresent) return runtime::kFileExists;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system that cannot make a file without a name.
    unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return FromErrno(errno, kAccessDenied);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = FromErrno(errno, kAccessDenied);
    ::close(fd);
    return e;
  }
  const bool plain = GivenNoAttributes(listing_, path);
  Opened(fd, std::move(path), true, st);
  created_plain_ = plain;
  unnamed_ = true;
  return kOk;
}

int TextFile::Link() {
  if (!unnamed_ || fd_ < 0) return kFileNotOpen;
  // Tracked as it gets its name, as CreateNew tracks its file.
  const runtime::signals::HoldSignals until_tracked;
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, host_path_.c_str(),
               AT_SYMLINK_FOLLOW) != 0) {
    return FromErrno(errno, kAccessDenied);
  }
  TrackWorkFile(host_path_, opened_);
  unnamed_ = false;
  return kOk;
}

int TextFile::DuplicateDescriptor() const {
  return fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
}

int TextFile::Close() { return CloseTaking(nullptr); }

bool TextFile::MayHaveAttributes() const { return dos::MayHaveAttributes(fd_); }

int TextFile::Close(const ReplacedFile& replaced) {
  return CloseTaking(&replaced);
}

int TextFile::Complete(const ReplacedFile& replaced) {
  if (!IsOpen()) return kFileNotOpen;
  if (const int f = disk_->Allow(Op::kClose, name_); f != kOk) return f;
  return CompleteTaking(&replaced);
}

int TextFile::CompleteTaking(const ReplacedFile* replaced) {
  int err = writing_ ? Flush() : kOk;
  // After the last write: a write by someone other than root would clear a
  // set-user-ID bit again.
  if (err == kOk && writing_ && replaced != nullptr) {
    err = disk_->Allow(Op::kAttributes, name_);
    if (err == kOk) {
      err = TakeOwnerModeAndAttributes(fd_, opened_, *replaced, created_plain_);
    }
  }
  completed_ = err == kOk;
  return err;
}

int TextFile::CloseTaking(const ReplacedFile* replaced) {
  if (!IsOpen()) return kFileNotOpen;
  int err = kOk;
  if (!completed_) {
    if (const int f = disk_->Allow(Op::kClose, name_); f != kOk) return f;
    err = CompleteTaking(replaced);
  }
  // The descriptor is gone after close(2) even when it reports an error.
  if (fd_ >= 0 && !borrowed_ && ::close(fd_) != 0 && errno != EINTR &&
      err == kOk) {
    err = FromErrno(errno, writing_ ? kDiskWrite : kDiskRead);
  }
  fd_ = -1;
  borrowed_ = false;
  unnamed_ = completed_ = false;
  pos_ = end_ = 0;
  eof_ = false;
  return err;
}

void TextFile::CloseQuietly() {
  if (fd_ < 0) return;
  if (writing_ && end_ > 0) {
    std::size_t done = 0;
    while (done < end_) {
      const ssize_t n = ::write(fd_, buffer_->data() + done, end_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  if (!borrowed_) ::close(fd_);
  fd_ = -1;
  borrowed_ = false;
  pos_ = end_ = 0;
  eof_ = false;
}

int TextFile::CheckReadable() const {
  if (!IsOpen()) return kFileNotOpen;
  return writing_ ? kFileNotOpenForInput : kOk;
}

int TextFile::CheckWritable() const {
  if (!IsOpen()) return kFileNotOpen;
  return writing_ ? kOk : kFileNotOpenForOutput;
}

int TextFile::Fill() {
  if (const int f = disk_->Allow(Op::kRead, name_); f != kOk) return f;
  pos_ = end_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_->data(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, kDiskRead);
    end_ = static_cast<std::size_t>(n);
    eof_ = n == 0;
    return kOk;
  }
}

bool TextFile::Eof(int& err) {
  err = CheckReadable();
  if (err != kOk) return true;
  if (pos_ == end_) {
    if (eof_) return true;
    err = Fill();
    if (err != kOk || pos_ == end_) return true;
  }
  return (*buffer_)[pos_] == kCtrlZ;
}

int TextFile::ReadLine(std::string& line) {
  return ReadPart(line, std::numeric_limits<std::size_t>::max());
}

int TextFile::ReadLine(std::string& line, std::size_t max_chars) {
  return ReadPart(line, max_chars);
}

int TextFile::ReadPart(std::string& line, std::size_t max_chars) {
  line.clear();
  last_line_end_ = LineEnd::kNone;
  if (const int e = CheckReadable(); e != kOk) return e;
  const char* const buf = buffer_->data();
  for (;;) {
    if (pos_ == end_) {
      if (eof_) return kOk;  // the last line needs no line end
      if (const int e = Fill(); e != kOk) return e;
      if (pos_ == end_) return kOk;
    }
    const std::size_t i = line_scan::NextStop(buf, pos_, end_);
    if (line.size() < max_chars) {
      line.append(buf + pos_, std::min(i - pos_, max_chars - line.size()));
    }
    pos_ = i;
    if (i == end_) continue;
    const char stop = buf[i];
    if (stop == kCtrlZ) return kOk;  // the text ends in front of it
    ++pos_;
    if (stop == '\n') {
      last_line_end_ = LineEnd::kLf;
      return kOk;
    }
    // A CR: an LF right behind it belongs to the line end.
    last_line_end_ = LineEnd::kCr;
    if (pos_ == end_ && !eof_) {
      if (const int e = Fill(); e != kOk) return e;
    }
    if (pos_ < end_ && buf[pos_] == '\n') {
      ++pos_;
      last_line_end_ = LineEnd::kCrLf;
    }
    return kOk;
  }
}

int TextFile::ReadRest(std::string& bytes) {
  if (const int e = CheckReadable(); e != kOk) return e;
  bytes.append(buffer_->data() + pos_, end_ - pos_);
  pos_ = end_ = 0;
  // Straight into bytes rather than through the buffer, a file's size in
  // one read where it can be told.
  std::size_t want = std::max<std::size_t>(
      std::size_t{1} << 16, S_ISREG(opened_.st_mode)
                                ? static_cast<std::size_t>(opened_.st_size) + 1
                                : 0);
  while (!eof_) {
    if (const int f = disk_->Allow(Op::kRead, name_); f != kOk) return f;
    const std::size_t have = bytes.size();
    bytes.resize(have + want);
    const ssize_t n = ::read(fd_, bytes.data() + have, want);
    bytes.resize(have + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, kDiskRead);
    eof_ = n == 0;
    want = std::size_t{1} << 16;
  }
  return kOk;
}

int TextFile::ReadRestInto(char* room, std::size_t size, std::size_t& length) {
  length = 0;
  if (const int e = CheckReadable(); e != kOk) return e;
  length = std::min(end_ - pos_, size);
  std::memcpy(room, buffer_->data() + pos_, length);
  pos_ += length;
  // Straight into the room rather than through the buffer: a file that
  // fits comes in one read, and one more finds its end.
  while (!eof_ && length < size) {
    if (const int f = disk_->Allow(Op::kRead, name_); f != kOk) return f;
    const ssize_t n = ::read(fd_, room + length, size - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, kDiskRead);
    eof_ = n == 0;
    length += static_cast<std::size_t>(n);
  }
  return kOk;
}

int TextFile::ScanFromStart(
    const std::function<void(std::string_view)>& chunk) {
  if (const int e = CheckReadable(); e != kOk) return e;
  if (const int f = disk_->Allow(Op::kRead, name_); f != kOk) return f;
  // The read buffer holds what the pass reads next: this goes through one
  // of its own, at offsets, so that the file's position stays.
  std::array<char, 16384> piece;
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_, piece.data(), piece.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, kDiskRead);
    if (n == 0) return kOk;
    chunk(std::string_view(piece.data(), static_cast<std::size_t>(n)));
    at += n;
  }
}

int TextFile::CopyRestTo(ByteSink& out) {
  if (const int e = CheckReadable(); e != kOk) return e;
  // Leading Ctrl-Z bytes are held back until something else follows them: a
  // rest made only of Ctrl-Z is dropped.
  std::uint64_t ctrl_z = 0;
  bool only_ctrl_z = true;
  for (;;) {
    if (pos_ == end_) {
      if (eof_) return kOk;
      if (const int e = Fill(); e != kOk) return e;
      if (pos_ == end_) return kOk;
    }
    if (only_ctrl_z) {
      while (pos_ < end_ && (*buffer_)[pos_] == kCtrlZ) {
        ++ctrl_z;
        ++pos_;
      }
      if (pos_ == end_) continue;
      only_ctrl_z = false;
      if (const int e = WriteCtrlZ(out, ctrl_z); e != kOk) return e;
    }
    const std::string_view rest(buffer_->data() + pos_, end_ - pos_);
    pos_ = end_;
    if (const int e = out.Write(rest); e != kOk) return e;
  }
}

int TextFile::Write(std::string_view text) {
  if (const int e = CheckWritable(); e != kOk) return e;
  while (!text.empty()) {
    if (end_ == kBufferSize) {
      if (const int e = Flush(); e != kOk) return e;
    }
    if (end_ == 0 && text.size() > kBufferSize) {
      // The buffer's worths with more behind them go out as the full buffer
      // would, one after another, but from the text itself and at once.
      const std::size_t size = (text.size() - 1) / kBufferSize * kBufferSize;
      std::size_t done = 0;
      const int err = WriteOut(text.data(), size, done);
      if (err != kOk) {
        // What the buffer would hold: the rest of the buffer's worth that
        // failed.
        end_ = kBufferSize - done % kBufferSize;
        std::memcpy(buffer_->data(), text.data() + done, end_);
        return err;
      }
      text.remove_prefix(size);
      continue;
    }
    const std::size_t n = std::min(text.size(), kBufferSize - end_);
    std::memcpy(buffer_->data() + end_, text.data(), n);
    end_ += n;
    text.remove_prefix(n);
  }
  return kOk;
}

int TextFile::WriteLn() { return Write("\r\n"); }

int TextFile::WriteOut(const char* bytes, std::size_t size, std::size_t& done) {
  done = 0;
  // The disk is asked for each buffer's worth, as each flush would ask.
  std::size_t allowed = 0;
  int refused = kOk;
  while (allowed < size && refused == kOk) {
    refused = disk_->Allow(Op::kWrite, name_);
    if (refused == kOk) allowed += std::min(kBufferSize, size - allowed);
  }
  while (done < allowed) {
    const ssize_t n = ::write(fd_, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that stops short means the disk is full.
    if (n == 0) return kDiskWrite;
    if (n < 0) return FromErrno(errno, kDiskWrite);
    done += static_cast<std::size_t>(n);
  }
  return refused;
}

int TextFile::Flush() {
  if (end_ == 0) return kOk;
  char* const buf = buffer_->data();
  std::size_t done = 0;
  const int err = WriteOut(buf, end_, done);
  // What did not reach the disk stays buffered.
  std::memmove(buf, buf + done, end_ - done);
  end_ -= done;
  return err;
}

}  // namespace dos
