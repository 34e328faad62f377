// Work files: a file is rewritten into a new file beside it, which takes its
// place in one rename once it is complete and closed.  The rename is atomic,
// so the file's name holds the whole old or the whole new text at every
// moment.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "runtime/status.h"

namespace dos {

// Gives the open new file fd (as created: created) the owner, group,
// permission bits, extended attributes and ACL of the file it replaces.
// Where the owner cannot be kept, the new file keeps its creator as owner
// and loses the set-user-ID and set-group-ID bits; where only the group
// cannot be kept, it loses the set-group-ID bit: a rewrite never makes a
// privileged program of another user's file, and the ACL gives back none of
// these bits.
//
// The extended attributes are those of every namespace but security.* (see
// the .cc for why), the ACL is the access ACL.  They are read through
// replaced.fd, or else from the file at replaced.host_path while that still
// is the file that was read: one gone or replaced meanwhile gives none (the
// check before the rename finds it).  What the file system of either file
// does not support, and an attribute this user may not set, is left out;
// any other failure to read or set one is returned as a DOS error number,
// and so is an ACL the new file cannot hold (kAccessDenied): without it,
// the owning group would get the ACL's mask.
// Whether the file open as fd has an extended attribute (its ACL is one),
// or may have one where that cannot be told (fd < 0, or an error).  Most
// files have none: then nothing needs copying, and the copy's calls would
// be a good part of a commit's.
bool MayHaveAttributes(int fd);

// created_plain: the new file is known to have been given no extended
// attribute by its directory (see DirectoryListing).
int TakeOwnerModeAndAttributes(int fd, const struct stat& created,
                               const ReplacedFile& replaced,
                               bool created_plain = false);

// A work file created in this run and not yet put in place.  When the
// program ends with a failure, it removes every such file that still is the
// one it created: its original is then untouched.
void TrackWorkFile(const std::string& host_path, const struct stat& st);
// Async-signal-safe: also called from a handler that ends the program at once.
void RemoveUnfinishedWorkFiles();
// Closes work, a work file of this run that a failure keeps from its place,
// and removes it where it still is the file created; a program that goes on
// past the failure leaves nothing behind.
void RemoveWorkFile(TextFile& work);

// Gives the closed work file the name host_path, replacing what holds it,
// and forgets it as unfinished.  A failure is reported at step.
runtime::Status RenameOver(const TextFile& work, const std::string& host_path,
                           std::string_view step);

// Puts the closed work file in the place of original, the file it was made
// from (read through that TextFile and closed): under exactly the name the
// directory holds for original.  First the checks, reported as the steps
// that once erased the original and renamed the work file: original is
// read-only or a directory (kAccessDenied at check_step), or is no longer
// the file that was read, because another program saved, changed or removed
// it meanwhile (kSharingViolation at rename_step; the newer file stays).  A
// failure leaves original as it is.
runtime::Status PutInPlace(const TextFile& work, const TextFile& original,
                           std::string_view check_step,
                           std::string_view rename_step);

// A file made from another one (a listing from its source, a PDF from its
// listing) is written to a work file beside it, which replaces what holds
// its name once complete: so it is never written through a link, onto a
// pipe or a device, nor onto the file it is made from, and a failure leaves
// what the name held before.
//
// Creates the work file work_name as target for the file name.  Refused,
// with kAccessDenied at step, when name is held by anything but an ordinary
// file other than from (the open file it is made from): a link, a pipe, a
// device, a directory, from itself.  An existing work file is kFileExists.
runtime::Status CreateDerivedFile(const std::string& name,
                                  const std::string& work_name,
                                  const TextFile& from, TextFile& target,
                                  std::string_view step);

// Closes the complete work file and puts it in the place of name, with the
// owner, group, permission bits, extended attributes and ACL of the file it
// replaces.  name is looked at again right before: what holds it then is
// refused as above.
runtime::Status PutDerivedFileInPlace(const std::string& name,
                                      const TextFile& from, TextFile& target,
                                      std::string_view step);

}  // namespace dos
