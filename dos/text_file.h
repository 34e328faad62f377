// Line-oriented DOS text files, each read or written through a buffer of its
// own: the file ends of a pass over lines (dos/line_source.h).
//
// Reading: a line ends at CR, at CR LF, or at a lone LF; a Ctrl-Z ends the
// text (the input counts as exhausted when the next byte is Ctrl-Z or there is
// none).  Writing: WriteLn ends a line with CR LF.  Every operation returns a
// DOS error number (kOk on success); callers check it.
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
#include "dos/line_source.h"
#include "runtime/errors.h"

namespace dos {

class DirectoryListing;
namespace host {
struct HostPlace;
}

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

// Whether a work file can be made without a name (TextFile::CreateUnnamed)
// in the directory a DOS path names: its file system makes such files, and
// this process may write there.
bool MakesUnnamedFiles(std::string_view dos_dir);

class TextFile final : public LineSource, public ByteSink {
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
  // The same without its name yet, where the file system can make a file
  // without one (unsupported is false then): what holds the name already
  // (but a name in another case the lookup finds, kFileExists) is found by
  // Link, which gives it the name.  Until then it is no file of the
  // directory: it goes when it is closed, however the program ends.
  int CreateUnnamed(bool& unsupported);
  // Gives a work file made by CreateUnnamed the name it was created for,
  // only ever anew: whatever holds it fails with kFileExists and stays
  // untouched.  From then on it is a work file as CreateNew makes one.
  int Link();
  int Close();
  // Closes a work file with the owner, group, permission bits, extended
  // attributes and ACL of the file it replaces (see
  // TakeOwnerModeAndAttributes).
  int Close(const ReplacedFile& replaced);
  // The same but for the closing itself: what is written reaches the file
  // and the file takes over what replaced had; it stays open (for Link),
  // and Close then only closes it.
  int Complete(const ReplacedFile& replaced);
  bool IsOpen() const { return fd_ >= 0; }
  // Gives the buffer of a closed or completed file back, for a file kept
  // only for its names, what it was when opened and its descriptor; the
  // next Assign makes a new one.
  void FreeBuffer();
  // A new descriptor of the open file, the caller's to close (-1 on
  // failure).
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

  // The line source (dos/line_source.h).
  bool Eof(int& err) override;
  int ReadLine(std::string& line) override;
  // Reads the next line, keeps at most max_chars of it and skips the rest.
  int ReadLine(std::string& line, std::size_t max_chars);
  LineEnd LastLineEnd() const override { return last_line_end_; }
  int CopyRestTo(ByteSink& out) override;
  // Fails on a descriptor that cannot be read at an offset (a pipe).
  int ScanFromStart(
      const std::function<void(std::string_view)>& chunk) override;

  int ReadRest(std::string& bytes) override;
  // Reads every byte not read yet into room, up to its size bytes: length
  // tells how many.  A rest that fills the room whole may have more.
  int ReadRestInto(char* room, std::size_t size, std::size_t& length);

  int Write(std::string_view text) override;
  int WriteLn();  // CR LF
  int WriteLine(std::string_view text) {
    const int e = Write(text);
    return e != 0 ? e : WriteLn();
  }

 private:
  int Fill();   // refills the read buffer; sets eof_ at the end
  int Flush();  // writes the buffered output
  // Writes size bytes as the flushes of a buffer's worth of them each would,
  // asking the disk for each first, in as few writes as the system takes;
  // done: how many were written.
  int WriteOut(const char* bytes, std::size_t size, std::size_t& done);
  int ReadPart(std::string& line, std::size_t max_chars);
  int CheckReadable() const;
  int CheckWritable() const;
  void CloseQuietly();  // best effort, without the fault hook
  int CloseTaking(const ReplacedFile* replaced);
  // What closing does before the descriptor goes, once the disk allowed it.
  int CompleteTaking(const ReplacedFile* replaced);
  // What every open does first: closes, asks the fault hook, finds the path
  // (of a file to be created exclusively: exclusive), and where found is
  // given, what the lookup found of its last name.
  int Prepare(Op op, std::string& path, bool exclusive = false,
              host::HostPlace* found = nullptr);
  void Opened(int fd, std::string path, bool writing, const struct stat& st);

  Disk* disk_ = &HostDisk();
  std::string name_;
  std::string host_path_;
  const DirectoryListing* listing_ = nullptr;
  bool through_link_ = true;
  // Created by CreateNew in a directory that gives new files no attributes.
  bool created_plain_ = false;
  bool unnamed_ = false;    // made by CreateUnnamed and not linked yet
  bool completed_ = false;  // flushed and given its attributes (Complete)
  std::unique_ptr<TextBuffer> buffer_;
  int fd_ = -1;
  struct stat opened_ {};
  bool writing_ = false;
  std::size_t pos_ = 0;    // next byte to read
  std::size_t end_ = 0;    // bytes in the buffer
  bool eof_ = false;       // the host file has no more bytes
  bool borrowed_ = false;  // the descriptor is not ours to close
  LineEnd last_line_end_ = LineEnd::kNone;
};

}  // namespace dos
