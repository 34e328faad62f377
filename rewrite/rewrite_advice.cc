#include "rewrite/rewrite_advice.h"

#include <string_view>

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace rewrite {

namespace {

namespace steps = runtime::steps;

constexpr std::string_view kWorkFileWriteFailed =
    "writing {W} failed (disk full or file size limit); {F} is unchanged and "
    "the incomplete {W} was removed. Make room, then start again.";
constexpr std::string_view kOutputWriteFailed =
    "{F}: writing its new text to standard output failed.";

// {F} stands for the source, {W} for its work file.
constexpr runtime::Advice kRewrite[] = {
    {steps::kMemory, runtime::kAnyCode,
     "memory ran out while {F} was being rewritten (a line takes a few "
     "times its length); {F} is unchanged and the incomplete {W} was "
     "removed."},
    {steps::kOpen, runtime::kFileNotFound,
     "{F} cannot be opened: there is no such file. Nothing was "
     "changed."},
    {steps::kOpen, runtime::kPathNotFound,
     "{F} cannot be opened: its directory does not exist. Nothing was "
     "changed."},
    {steps::kOpen, runtime::kFileExists,
     "{W} exists already and this program did not make it: it may be the "
     "only copy of a file from an earlier failure. {F} is unchanged and "
     "{W} untouched. Look at {W}, rename or delete it, then start "
     "again."},
    {steps::kOpen, runtime::kTooManyOpenFiles,
     "{F} cannot be opened, or {W} cannot be created beside it: too "
     "many files are open, beyond the limit of open files of this "
     "process; {F} is unchanged. Raise the limit (ulimit -n), then "
     "start again."},
    {steps::kOpen, runtime::kAnyCode,
     "{F} cannot be opened, or {W} cannot be created beside it; {F} is "
     "unchanged. Check the permissions of the file and its directory, "
     "then start again."},
    {steps::kProcessFile, runtime::kDiskRead,
     "reading {F} failed; {F} is unchanged and the incomplete {W} was "
     "removed."},
    {steps::kProcessFile, runtime::kAnyCode, kWorkFileWriteFailed},
    {steps::kTranslateLine, runtime::kAnyCode, kWorkFileWriteFailed},
    {steps::kClose, runtime::kAccessDenied,
     "{W} could not be given the permissions, extended attributes or "
     "ACL of {F}; {F} is unchanged and {W} was removed."},
    {steps::kClose, runtime::kAnyCode, kWorkFileWriteFailed},
    {steps::kErase, runtime::kAnyCode,
     "{F} is read-only (or no ordinary file), so its new text was not "
     "put in its place; {F} is unchanged and {W} was removed. Make {F} "
     "writable, then start again."},
    {steps::kRename, runtime::kSharingViolation,
     "another program saved, changed or removed {F} while it was being "
     "rewritten; {F} is as that program left it and {W} was removed. "
     "Start again to rewrite it as it is now."},
    {steps::kRename, runtime::kAnyCode,
     "{W} could not be renamed over {F}; {F} is unchanged and {W} was "
     "removed. Check the permissions of the directory, then start "
     "again."},
};

constexpr runtime::Advice kReadOnly[] = {
    {steps::kMemory, runtime::kAnyCode,
     "{F}: memory ran out while it was read (a line takes a few times "
     "its length); nothing was changed."},
    {steps::kOpen, runtime::kFileNotFound, "{F}: there is no such file."},
    {steps::kOpen, runtime::kPathNotFound,
     "{F}: its directory does not exist."},
    {steps::kOpen, runtime::kTooManyOpenFiles,
     "{F}: it cannot be opened: too many files are open, beyond the "
     "limit of open files of this process (raise it: ulimit -n)."},
    {steps::kOpen, runtime::kAnyCode,
     "{F}: it cannot be opened (access denied, or not an ordinary "
     "file)."},
    {steps::kProcessFile, runtime::kDiskRead, "{F}: reading it failed."},
    {steps::kProcessFile, runtime::kAnyCode, kOutputWriteFailed},
    {steps::kTranslateLine, runtime::kAnyCode, kOutputWriteFailed},
};

constexpr runtime::Advice kFlush[] = {
    {steps::kClose, runtime::kAnyCode,
     "the disk reported a write error when the rewritten files were "
     "flushed to it: every file was put in place, but what reached the "
     "disk is not known. Check the files before you go on."},
};

}  // namespace

runtime::AdviceTable RewriteAdvice() { return kRewrite; }
runtime::AdviceTable ReadOnlyAdvice() { return kReadOnly; }
runtime::AdviceTable FlushAdvice() { return kFlush; }

}  // namespace rewrite
