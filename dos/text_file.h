// Line-oriented DOS text files, each read or written through a buffer of its
// own.
//
// Reading: a line ends at CR, at CR LF, or at a lone LF; a Ctrl-Z ends the
// text (the input counts as exhausted when the next byte is Ctrl-Z or there is
// none).  Writing: WriteLn ends a line with CR LF, or with LF once asked to.
// Every operation returns a DOS error number (kOk on success); callers check
// it.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/disk.h"
#include "runtime/errors.h"

namespace dos {

class DirectoryListing;

// The file a work file takes the place of, whose owner, group, permission
// bits, extended attributes and ACL the work file takes over when it is
// closed (see TakeOwnerModeAndAttributes).
struct ReplacedFile {
  const struct stat& opened;     // what it was when it was read
  const std::string& host_path;  // where it is
  // A descriptor it is still open under, or -1: it is opened again at
  // host_path for its attributes.
  int fd = -1;
  // Known to have had no extended attribute (and so no ACL) when it was
  // read: nothing is copied but the owner and the permission bits.
  bool without_attributes = false;
};

constexpr std::size_t kBufferSize = 8192;
using TextBuffer = std::array<char, kBufferSize>;

// How a line that was read ended.
enum class LineEnd { kNone, kCrLf, kCr, kLf };

class TextFile {
 public:
  // Works on the host's disk, or on the disk given, which must outlive it.
  TextFile() = default;
  explicit TextFile(Disk& disk) : disk_(&disk) {}
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // closes without reporting; callers close explicitly

  // Names the file.  The buffer it is read or written through is made at the
  // first Assign and kept for every later file of this object.  A listing,
  // which must outlive the file's opens, names the candidates of the lookup
  // of dos_path in its directory (see ResolvePath).
  void Assign(std::string_view dos_path,
              const DirectoryListing* listing = nullptr);
  // An open descriptor of the process (standard input or output) in the
  // place of a named file: open at once, for reading or writing; Close
  // flushes but leaves the descriptor open.
  void AssignDescriptor(int fd, bool writing, std::string_view name);
  // Writing to a function of the program instead of a file: open at once;
  // every byte written reaches sink, in order, by the time of Close.
  using Sink = std::function<void(std::string_view bytes)>;
  void AssignSink(Sink sink, std::string_view name);
  // Called by the sink: every write after this one fails (kDiskWrite), so
  // that a sink that has seen what it needs ends the writer's work.
  void StopSink() { sink_stopped_ = true; }
  // Reading bytes of the program instead of a file (a text an editor holds,
  // say): open at once; the bytes must outlive the reading.
  void AssignText(std::string_view bytes, std::string_view name);
  const std::string& Name() const { return name_; }
  Disk& disk() const { return *disk_; }
  // The host path the file was opened or created under.
  const std::string& HostPath() const { return host_path_; }

  int Reset();    // open for reading; fails with kAccessDenied on anything
                  // but an ordinary file (a directory, a pipe, a device)
  int Rewrite();  // create anew (an existing file is emptied); fails with
                  // kAccessDenied on a read-only file and on anything but an
                  // ordinary file, a link to one included
  // Creates a work file that did not exist: any entry of that name, of any
  // kind and in any letter case, fails with kFileExists and stays untouched.
  // Until it is put in place, the program removes it when it fails.
  int CreateNew(unsigned mode = 0600);
  int Close();
  // Closes a work file with the owner, group, permission bits, extended
  // attributes and ACL of the file it replaces (see
  // TakeOwnerModeAndAttributes).
  int Close(const ReplacedFile& replaced);
  bool IsOpen() const { return fd_ >= 0 || sink_ != nullptr || from_text_; }
  // Gives the buffer of a closed file back, for a file kept only for its
  // names and what it was when opened; the next Assign makes a new one.
  void FreeBuffer();
  // A new descriptor of the open file, the caller's to close (-1 on failure
  // or for a file in memory).
  int DuplicateDescriptor() const;
  // What the file was when it was opened or created.
  const struct stat& Opened() const { return opened_; }
  // This file as a work file that replaces it takes it over: through its
  // descriptor while it is open, by its host path once it is closed.
  ReplacedFile AsReplaced() const { return {opened_, host_path_, fd_}; }
  // Whether the open file has an extended attribute (an ACL is one), or may
  // have one where that cannot be told.
  bool MayHaveAttributes() const;
  // Whether the name it was opened under may be a symbolic link (true
  // where the lookup did not look at the name alone).
  bool MayBeThroughLink() const { return through_link_; }

  // True when the input is exhausted; err receives a read error.
  bool Eof(int& err);
  // Reads the next line whole, however long (without its line end), and
  // consumes the line end.  At a Ctrl-Z it stops in front of it.
  int ReadLine(std::string& line);
  // Reads the next line, keeps at most max_chars of it and skips the rest.
  int ReadLine(std::string& line, std::size_t max_chars);
  // How the line read last ended (kNone: at the end of the text).
  LineEnd LastLineEnd() const { return last_line_end_; }

  // Copies every byte not read yet to out as it stands, unless the rest is
  // made only of Ctrl-Z bytes, which are dropped.
  int CopyRestTo(TextFile& out);
  // Appends every byte not read yet to bytes, as it stands.
  int ReadRest(std::string& bytes);
  // Gives every byte of the open file from its start to chunk, in order and
  // in pieces, whatever has been read of it; what is read next stays as it
  // was.  Fails on a descriptor that cannot be read at an offset (a pipe).
  int ScanFromStart(const std::function<void(std::string_view)>& chunk);

  int Write(std::string_view text);
  int WriteLn();  // CR LF, or LF after UseLfLineEnds
  void UseLfLineEnds() { line_end_ = "\n"; }
  int WriteLine(std::string_view text) {
    const int e = Write(text);
    return e != 0 ? e : WriteLn();
  }

 private:
  int Fill();   // refills the read buffer; sets eof_ at the end
  int Flush();  // writes the buffered output
  int ReadPart(std::string& line, std::size_t max_chars);
  int CheckReadable() const;
  int CheckWritable() const;
  int WriteCtrlZ(std::uint64_t count);
  void CloseQuietly();  // best effort, without the fault hook
  int CloseTaking(const ReplacedFile* replaced);
  // What every open does first: closes, asks the fault hook, finds the path.
  int Prepare(Op op, std::string& path);
  void Opened(int fd, std::string path, bool writing, const struct stat& st);

  Disk* disk_ = &HostDisk();
  std::string name_;
  std::string host_path_;
  const DirectoryListing* listing_ = nullptr;
  bool through_link_ = true;
  std::unique_ptr<TextBuffer> buffer_;
  int fd_ = -1;
  struct stat opened_ {};
  bool writing_ = false;
  std::size_t pos_ = 0;  // next byte to read
  std::size_t end_ = 0;  // bytes in the buffer
  bool eof_ = false;     // the host file has no more bytes
  bool borrowed_ = false;           // the descriptor is not ours to close
  Sink sink_;  // written to, in place of fd_, where set
  bool sink_stopped_ = false;
  bool from_text_ = false;  // read from text_, in place of fd_
  std::string_view text_;   // what is still to be read of it
  std::string_view all_text_;
  LineEnd last_line_end_ = LineEnd::kNone;
  std::string_view line_end_ = "\r\n";
};

}  // namespace dos
