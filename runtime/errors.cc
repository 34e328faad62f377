// The fatal error report, the exit hook and the errno mapping.
#include "runtime/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "runtime/failure_advice.h"
#include "runtime/program_exit.h"
#include "runtime/steps.h"

namespace runtime {

namespace {

// The hooks and the ending state are never destroyed, so that they still
// serve a failure reported while static objects are being destroyed.
std::function<void()>& ExitHook() {
  static auto* const hook = new std::function<void()>;
  return *hook;
}

// The first fatal report, kept while the program is ending, so that a failure
// on the way out (in the exit hook or an exit handler) cannot start over.
struct EndState {
  bool running = false;
  bool reported = false;
  int code = 0;
  std::string report;
};
EndState& Ending() {
  static auto* const state = new EndState;
  return *state;
}

// What the report says besides the error and the step.
struct ReportKind {
  std::string subject;  // the file a failure concerns, empty when none
  Role role = Role::kNone;
  std::string work_file;
  std::string program;  // set: one line as command-line tools give it
};
ReportKind& Kind() {
  static auto* const kind = new ReportKind;
  return *kind;
}

std::string Report(int code, std::string_view where) {
  const ReportKind& kind = Kind();
  const std::string core_text =
      "Runtime error " + std::to_string(code) + " at " + std::string(where);
  std::string words =
      PlainWords(code, where, kind.role, kind.subject, kind.work_file);
  if (!kind.program.empty()) {
    return kind.program + ": " + words + " (" + core_text + ")\n";
  }
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') {
    words[0] = static_cast<char>(words[0] - 0x20);
  }
  return core_text + ".\n" + words + "\n";
}

void RunExitHookAtExit() { RunExitHook(); }

}  // namespace

std::string ReportOf(int code, std::string_view where) {
  return Report(code, where);
}

namespace {

// Enough for the report, the last picture of the screen and what the exit
// hook does.
constexpr std::size_t kReserve = 1 << 20;
char* reserve = nullptr;

thread_local bool out_of_memory_throws = false;

// Stays installed during the report: a second failure there comes back to
// Fatal, which then ends at once with the first one's status.
void OnOutOfMemory() {
  if (out_of_memory_throws) throw std::bad_alloc();
  delete[] reserve;
  reserve = nullptr;
  Fatal(kNotEnoughMemory, runtime::steps::kMemory);
}

}  // namespace

FatalSubject::FatalSubject(std::string_view file, Role role,
                           std::string_view work_file)
    : previous_file_(std::exchange(Kind().subject, std::string(file))),
      previous_role_(std::exchange(Kind().role, role)),
      previous_work_file_(
          std::exchange(Kind().work_file, std::string(work_file))) {}

FatalSubject::~FatalSubject() {
  Kind().subject = std::move(previous_file_);
  Kind().role = previous_role_;
  Kind().work_file = std::move(previous_work_file_);
}

void UseOneLineReports(std::string_view program) {
  Kind().program = std::string(program);
}

void SetExitHook(std::function<void()> hook) {
  static const bool registered = std::atexit(RunExitHookAtExit) == 0;
  (void)registered;
  ExitHook() = std::move(hook);
}

namespace {
void (*fatal_cleanup)() = nullptr;
}  // namespace

void SetFatalCleanup(void (*cleanup)()) { fatal_cleanup = cleanup; }

void RunExitHook() {
  // Taken out before the call, so that a hook that ends up here again (or in
  // Fatal) does not run a second time.
  std::function<void()> hook = std::move(ExitHook());
  ExitHook() = nullptr;
  if (hook) hook();
}

[[noreturn]] void Fatal(int code, std::string_view where) {
  EndState& end = Ending();
  if (end.running) {
    // Reported too, but the first failure keeps the exit status, and exit()
    // must not run a second time.
    std::fputs(Report(code, where).c_str(), stderr);
    if (!end.reported) std::fputs(end.report.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(end.code);
  }
  end.running = true;
  end.code = code;
  end.report = Report(code, where);
  // The threads beside this one stop first: the clean-up and exit() must
  // not remove or destroy what they still use.
  runtime::StopOtherThreads();
  if (fatal_cleanup != nullptr) fatal_cleanup();
  RunExitHook();
  std::fputs(end.report.c_str(), stderr);
  std::fflush(stderr);
  end.reported = true;
  std::exit(code);
}

void ReportOutOfMemory() {
  if (reserve == nullptr) reserve = new char[kReserve];
  std::set_new_handler(OnOutOfMemory);
}

OutOfMemoryThrows::OutOfMemoryThrows()
    : previous_(std::exchange(out_of_memory_throws, true)) {}

OutOfMemoryThrows::~OutOfMemoryThrows() { out_of_memory_throws = previous_; }

int FromErrno(int err, int fallback) {
  switch (err) {
    case 0:
      return fallback;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENOTEMPTY:
    case EBUSY:
      return kAccessDenied;
    case ENODEV:
    case ENXIO:
      return kInvalidDrive;
    case EXDEV:
      return kNotSameDevice;
    case EEXIST:
      return kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWrite;
    case EBADF:
      return kFileNotOpen;
    default:
      return fallback;
  }
}

}  // namespace runtime
