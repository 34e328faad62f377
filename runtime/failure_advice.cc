#include "runtime/failure_advice.h"

#include <array>

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace runtime {

namespace {

constexpr int kAnyCode = -1;

// {F} stands for the file, {W} for its work file.
struct Advice {
  Role role;
  std::string_view step;
  int code;  // kAnyCode: every error number not listed before
  std::string_view text;
};

constexpr std::string_view kWorkFileWriteFailed =
    "writing {W} failed (disk full or file size limit); {F} is unchanged and "
    "the incomplete {W} was removed. Make room, then start again.";
constexpr std::string_view kListingWriteFailed =
    "writing the listing of {F} failed (disk full or file size limit); {F} "
    "is rewritten, the listing as it was, and its work file was removed. "
    "Make room, then start again.";
constexpr std::string_view kOutputWriteFailed =
    "{F}: writing its new text to standard output failed.";
constexpr std::string_view kPdfMemoryRanOut =
    "memory ran out while {F} was being made; it is as it was, and the "
    "incomplete {W} was removed.";

constexpr std::array kTable = {
    Advice{Role::kRewrite, runtime::steps::kMemory, kAnyCode,
           "memory ran out while {F} was being rewritten (a line takes a few "
           "times its length); {F} is unchanged and the incomplete {W} was "
           "removed."},
    Advice{Role::kListing, runtime::steps::kMemory, kAnyCode,
           "memory ran out while the listing of {F} was being written; {F} is "
           "rewritten, the listing as it was, and its work file was removed."},
    Advice{Role::kKeys, runtime::steps::kMemory, kAnyCode,
           "memory ran out while the keyword file {F} was being loaded; it is "
           "unchanged."},
    Advice{Role::kReadOnly, runtime::steps::kMemory, kAnyCode,
           "{F}: memory ran out while it was read (a line takes a few times "
           "its length); nothing was changed."},
    Advice{Role::kNone, runtime::steps::kMemory, kAnyCode, "memory ran out."},
    Advice{Role::kNone, runtime::steps::kLock, kAnyCode,
           "another program is working in this directory (it held the "
           "directory's lock for more than two seconds); nothing was changed. "
           "Start again once it has finished."},
    Advice{Role::kRewrite, runtime::steps::kOpen, kFileNotFound,
           "{F} cannot be opened: there is no such file. Nothing was "
           "changed."},
    Advice{Role::kRewrite, runtime::steps::kOpen, kPathNotFound,
           "{F} cannot be opened: its directory does not exist. Nothing was "
           "changed."},
    Advice{Role::kRewrite, runtime::steps::kOpen, kFileExists,
           "{W} exists already and this program did not make it: it may be the "
           "only copy of a file from an earlier failure. {F} is unchanged and "
           "{W} untouched. Look at {W}, rename or delete it, then start "
           "again."},
    Advice{Role::kRewrite, runtime::steps::kOpen, kTooManyOpenFiles,
           "{F} cannot be opened, or {W} cannot be created beside it: too "
           "many files are open, beyond the limit of open files of this "
           "process; {F} is unchanged. Raise the limit (ulimit -n), then "
           "start again."},
    Advice{Role::kRewrite, runtime::steps::kOpen, kAnyCode,
           "{F} cannot be opened, or {W} cannot be created beside it; {F} is "
           "unchanged. Check the permissions of the file and its directory, "
           "then start again."},
    Advice{Role::kRewrite, runtime::steps::kProcessFile, kDiskRead,
           "reading {F} failed; {F} is unchanged and the incomplete {W} was "
           "removed."},
    Advice{Role::kRewrite, runtime::steps::kProcessFile, kAnyCode,
           kWorkFileWriteFailed},
    Advice{Role::kRewrite, runtime::steps::kTranslateLine, kAnyCode,
           kWorkFileWriteFailed},
    Advice{Role::kRewrite, runtime::steps::kClose, kAccessDenied,
           "{W} could not be given the permissions, extended attributes or "
           "ACL of {F}; {F} is unchanged and {W} was removed."},
    Advice{Role::kRewrite, runtime::steps::kClose, kAnyCode,
           kWorkFileWriteFailed},
    Advice{Role::kRewrite, runtime::steps::kErase, kAnyCode,
           "{F} is read-only (or no ordinary file), so its new text was not "
           "put in its place; {F} is unchanged and {W} was removed. Make {F} "
           "writable, then start again."},
    Advice{Role::kRewrite, runtime::steps::kRename, kSharingViolation,
           "another program saved, changed or removed {F} while it was being "
           "rewritten; {F} is as that program left it and {W} was removed. "
           "Start again to rewrite it as it is now."},
    Advice{Role::kRewrite, runtime::steps::kRename, kAnyCode,
           "{W} could not be renamed over {F}; {F} is unchanged and {W} was "
           "removed. Check the permissions of the directory, then start "
           "again."},
    Advice{Role::kFlush, runtime::steps::kClose, kAnyCode,
           "the disk reported a write error when the rewritten files were "
           "flushed to it: every file was put in place, but what reached the "
           "disk is not known. Check the files before you go on."},
    Advice{Role::kListing, runtime::steps::kOpenAgain, kPathNotFound,
           "the keyword directory cannot be entered for the listing; {F} is "
           "rewritten, no listing was written."},
    Advice{Role::kListing, runtime::steps::kOpenAgain, kFileExists,
           "the listing's work file exists already and this program did not "
           "make it; {F} is rewritten, the listing and its work file are "
           "untouched. Look at the work file (NAME.$$$ beside the listing) "
           "and delete it."},
    Advice{Role::kListing, runtime::steps::kOpenAgain, kAnyCode,
           "the listing of {F} cannot be made: its name is held by a link, a "
           "pipe, a device, a directory or the source itself, or the "
           "directory is read-only; {F} is rewritten, the listing as it was."},
    Advice{Role::kListing, runtime::steps::kPrintFile, kDiskRead,
           "reading {F} again for its listing failed; {F} is rewritten, the "
           "listing as it was, and its work file was removed."},
    Advice{Role::kListing, runtime::steps::kPrintFile, kAnyCode,
           kListingWriteFailed},
    Advice{Role::kListing, runtime::steps::kClose, kAccessDenied,
           "the new listing of {F} could not be given the permissions, "
           "extended attributes or ACL of the listing it replaces; {F} is "
           "rewritten, the listing as it was, and its work file was removed."},
    Advice{Role::kListing, runtime::steps::kClose, kAnyCode,
           kListingWriteFailed},
    Advice{Role::kKeys, runtime::steps::kReadKeys, kFileNotFound,
           "the keyword file {F} does not exist."},
    Advice{Role::kKeys, runtime::steps::kReadKeys, kPathNotFound,
           "the directory of the keyword file {F} does not exist."},
    Advice{Role::kKeys, runtime::steps::kReadKeys, kNotEnoughMemory,
           "the keyword file {F} holds more distinct words than the "
           "dictionary (800 in kavendor); it is unchanged."},
    Advice{Role::kKeys, runtime::steps::kReadKeys, kAnyCode,
           "reading the keyword file {F} failed; it is unchanged."},
    Advice{Role::kKeys, runtime::steps::kSaveKeys, kFileExists,
           "{W} exists already and this program did not make it: it may hold "
           "the words of an earlier failure. {F} and {W} are untouched. "
           "Rename {W} to {F} or delete it, then start again."},
    Advice{Role::kKeys, runtime::steps::kSaveKeys, kDiskWrite,
           "writing the keyword file {F} back failed (disk full); it is "
           "unchanged and {W} was removed. Make room, then start again."},
    Advice{Role::kKeys, runtime::steps::kSaveKeys, kSharingViolation,
           "another program changed the keyword file {F} while it was being "
           "written back; it is as that program left it and {W} was removed. "
           "Start again."},
    Advice{Role::kKeys, runtime::steps::kSaveKeys, kAnyCode,
           "the keyword file {F} cannot be written back tidied (it or its "
           "directory is read-only); it is unchanged. Make both writable, "
           "then start again."},
    Advice{Role::kReadOnly, runtime::steps::kOpen, kFileNotFound,
           "{F}: there is no such file."},
    Advice{Role::kReadOnly, runtime::steps::kOpen, kPathNotFound,
           "{F}: its directory does not exist."},
    Advice{Role::kReadOnly, runtime::steps::kOpen, kTooManyOpenFiles,
           "{F}: it cannot be opened: too many files are open, beyond the "
           "limit of open files of this process (raise it: ulimit -n)."},
    Advice{Role::kReadOnly, runtime::steps::kOpen, kAnyCode,
           "{F}: it cannot be opened (access denied, or not an ordinary "
           "file)."},
    Advice{Role::kReadOnly, runtime::steps::kProcessFile, kDiskRead,
           "{F}: reading it failed."},
    Advice{Role::kReadOnly, runtime::steps::kProcessFile, kAnyCode,
           kOutputWriteFailed},
    Advice{Role::kReadOnly, runtime::steps::kTranslateLine, kAnyCode,
           kOutputWriteFailed},
    Advice{Role::kPrint, steps::kMemory, kAnyCode, kPdfMemoryRanOut},
    Advice{Role::kPrint, steps::kOpen, kPathNotFound,
           "{F} cannot be made: its directory does not exist. Nothing was "
           "changed."},
    Advice{Role::kPrint, steps::kOpen, kFileExists,
           "{W} exists already and this program did not make it; {F} and {W} "
           "are untouched. Look at {W} and delete it, then start again."},
    Advice{Role::kPrint, steps::kOpen, kAnyCode,
           "{F} cannot be made: its name is held by a link, a pipe, a device, "
           "a directory or the listing itself, or its directory is "
           "read-only. Nothing was changed."},
    Advice{Role::kPrint, steps::kWritePdf, kNotEnoughMemory,
           kPdfMemoryRanOut},
    Advice{Role::kPrint, steps::kWritePdf, kAccessDenied,
           "{F} cannot be replaced: its name is held now by a link, a pipe, a "
           "device, a directory or the listing itself; it is untouched and "
           "{W} was removed."},
    Advice{Role::kPrint, steps::kWritePdf, kAnyCode,
           "writing {F} failed (disk full or file size limit); it is as it "
           "was, and the incomplete {W} was removed. Make room, then start "
           "again."},
    Advice{Role::kView, steps::kView, kFileNotFound,
           "{F} cannot be shown: the pager (PAGER, else less -R) cannot be "
           "found."},
    Advice{Role::kView, steps::kView, kAccessDenied,
           "{F} cannot be shown: the pager (PAGER, else less -R) cannot be "
           "run."},
    Advice{Role::kView, steps::kView, kAnyCode,
           "{F}: writing its text to standard output failed."},
};

// What an error number means where the table has no sentence.
std::string_view Reason(int code) {
  switch (code) {
    case kFileNotFound: return "there is no such file.";
    case kPathNotFound: return "the directory does not exist.";
    case kTooManyOpenFiles:
      return "too many files are open (raise the limit: ulimit -n).";
    case kAccessDenied: return "access was denied.";
    case kNotEnoughMemory: return "there is not enough memory.";
    case kSharingViolation: return "another program changed the file.";
    case kLockViolation: return "another program holds the directory's lock.";
    case kFileExists: return "the file exists already.";
    case kDiskRead: return "reading failed.";
    case kDiskWrite: return "writing failed (disk full or file size limit).";
    default: return "the operation failed.";
  }
}

std::string Fill(std::string_view text, std::string_view file,
                 std::string_view work) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "{F}") {
      out += file;
      i += 2;
    } else if (text.substr(i, 3) == "{W}") {
      out += work;
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

const Advice* Find(Role role, std::string_view step, int code) {
  for (const Advice& a : kTable) {
    if (a.role == role && a.step == step &&
        (a.code == code || a.code == kAnyCode)) {
      return &a;
    }
  }
  return nullptr;
}

}  // namespace

std::string PlainWords(int code, std::string_view step, Role role,
                       std::string_view file, std::string_view work_file) {
  const Advice* a = Find(role, step, code);
  if (a == nullptr) a = Find(Role::kNone, step, code);
  if (a != nullptr) {
    return Fill(a->text, file, work_file.empty() ? "TEMP.PAS" : work_file);
  }
  const std::string_view reason = Reason(code);
  return file.empty() ? std::string(reason)
                      : std::string(file) + ": " + std::string(reason);
}

}  // namespace runtime
