#include "runtime/failure_advice.h"

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace runtime {

namespace {

// The steps every kind of work has, where its own sentences say nothing.
constexpr Advice kShared[] = {
    {steps::kMemory, kAnyCode, "memory ran out."},
    {steps::kLock, kAnyCode,
     "another program is working in this directory (it held the "
     "directory's lock for more than two seconds); nothing was changed. "
     "Start again once it has finished."},
};

// What an error number means where no sentence speaks of it.
std::string_view Reason(int code) {
  switch (code) {
    case kFileNotFound:
      return "there is no such file.";
    case kPathNotFound:
      return "the directory does not exist.";
    case kTooManyOpenFiles:
      return "too many files are open (raise the limit: ulimit -n).";
    case kAccessDenied:
      return "access was denied.";
    case kNotEnoughMemory:
      return "there is not enough memory.";
    case kSharingViolation:
      return "another program changed the file.";
    case kLockViolation:
      return "another program holds the directory's lock.";
    case kFileExists:
      return "the file exists already.";
    case kDiskRead:
      return "reading failed.";
    case kDiskWrite:
      return "writing failed (disk full or file size limit).";
    default:
      return "the operation failed.";
  }
}

std::string Capitalized(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
    out[0] = static_cast<char>(out[0] - 0x20);
  }
  return out;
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

// The limit of open files is raised whatever the step: a sentence for every
// code would tell of something else (permissions, a link in the way).
bool Speaks(const Advice& a, std::string_view step, int code) {
  return a.step == step &&
         (a.code == code || (a.code == kAnyCode && code != kTooManyOpenFiles));
}

const Advice* Find(AdviceTable table, std::string_view step, int code) {
  for (const Advice& a : table) {
    if (Speaks(a, step, code)) return &a;
  }
  return nullptr;
}

// The words, capitalized where they begin a sentence of their own.
std::string Words(int code, std::string_view step, AdviceTable advice,
                  std::string_view file, std::string_view work_file,
                  bool sentence) {
  const Advice* a = Find(advice, step, code);
  if (a == nullptr) a = Find(kShared, step, code);
  if (a != nullptr) {
    return Fill(sentence ? Capitalized(a->text) : std::string(a->text), file,
                work_file);
  }
  const std::string_view reason = Reason(code);
  if (!file.empty()) return std::string(file) + ": " + std::string(reason);
  return sentence ? Capitalized(reason) : std::string(reason);
}

}  // namespace

std::string PlainWords(int code, std::string_view step, AdviceTable advice,
                       std::string_view file, std::string_view work_file) {
  return Words(code, step, advice, file, work_file, false);
}

std::string PlainSentence(int code, std::string_view step, AdviceTable advice,
                          std::string_view file, std::string_view work_file) {
  return Words(code, step, advice, file, work_file, true);
}

}  // namespace runtime
