// The disk the file layer works on.  Every checked operation of the layer
// (an open, a read, a rename, a change of directory, ...) asks its disk
// first: the host's disk lets all of them go ahead, and a test hands the
// layer a disk that makes chosen ones fail before they touch anything.
#pragma once

#include <string_view>

namespace dos {

// The checked operations.  kErase is the check before a work file replaces
// its original, kRename that replacement, kSync the flush of a file system,
// kAttributes the copy of a replaced file's owner, mode and attributes.
enum class Op {
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kClose,
  kErase,
  kRename,
  kChDir,
  kSync,
  kAttributes
};

class Disk {
 public:
  virtual ~Disk() = default;
  // kOk (0) to go ahead with op on the file named name (as its caller named
  // it: a DOS path, a host directory for kSync), else the DOS error number
  // it fails with.  Threads may ask at once.
  virtual int Allow(Op op, std::string_view name) = 0;
  // Whether what Allow is asked must come in the order of one file after
  // another (a test's disk that counts operations): then a batch run reads
  // no file ahead.
  virtual bool InOrder() const = 0;
};

// The host's own disk: every operation goes ahead.
Disk& HostDisk();

}  // namespace dos
