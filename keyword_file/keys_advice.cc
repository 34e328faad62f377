#include "keyword_file/keys_advice.h"

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace keyword_file {

namespace {

namespace steps = runtime::steps;

// {F} stands for the keyword file, {W} for its work file.
constexpr runtime::Advice kKeywordFile[] = {
    {steps::kMemory, runtime::kAnyCode,
     "memory ran out while the keyword file {F} was being loaded; it is "
     "unchanged."},
    {steps::kReadKeys, runtime::kFileNotFound,
     "the keyword file {F} does not exist."},
    {steps::kReadKeys, runtime::kPathNotFound,
     "the directory of the keyword file {F} does not exist."},
    {steps::kReadKeys, runtime::kNotEnoughMemory,
     "the keyword file {F} holds more distinct words than the "
     "dictionary (800 in kavendor); it is unchanged."},
    {steps::kReadKeys, runtime::kAnyCode,
     "reading the keyword file {F} failed; it is unchanged."},
    {steps::kSaveKeys, runtime::kFileExists,
     "{W} exists already and this program did not make it: it may hold "
     "the words of an earlier failure. {F} and {W} are untouched. "
     "Rename {W} to {F} or delete it, then start again."},
    {steps::kSaveKeys, runtime::kDiskWrite,
     "writing the keyword file {F} back failed (disk full); it is "
     "unchanged and {W} was removed. Make room, then start again."},
    {steps::kSaveKeys, runtime::kSharingViolation,
     "another program changed the keyword file {F} while it was being "
     "written back; it is as that program left it and {W} was removed. "
     "Start again."},
    {steps::kSaveKeys, runtime::kTooManyOpenFiles,
     "the keyword file {F} cannot be written back tidied: too many files "
     "are open, beyond the limit of open files of this process; it is "
     "unchanged. Raise the limit (ulimit -n), then start again."},
    {steps::kSaveKeys, runtime::kAnyCode,
     "the keyword file {F} cannot be written back tidied (it or its "
     "directory is read-only); it is unchanged. Make both writable, "
     "then start again."},
};

}  // namespace

runtime::AdviceTable KeywordFileAdvice() { return kKeywordFile; }

}  // namespace keyword_file
