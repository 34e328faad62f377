// The fatal report, the exit hook and the errno mapping.
#include "runtime/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "runtime/failure_advice.h"
#include "runtime/program_exit.h"
#include "runtime/status.h"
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

// Set: one line as command-line tools give it.
std::string& OneLineProgram() {
  static auto* const program = new std::string;
  return *program;
}

void RunExitHookAtExit() { RunExitHook(); }

// Enough for the report, the last picture of the screen and what the exit
// hook does.
constexpr std::size_t kReserve = 1 << 20;
char* reserve = nullptr;

thread_local bool out_of_memory_throws = false;

// Stays installed during the report: a second failure there comes back to
// Fatal, which then ends at once with the first one's status.  While the
// stack unwinds a throw would end the program without a word: the report
// is given at once instead.
void OnOutOfMemory() {
  if (out_of_memory_throws && std::uncaught_exceptions() == 0) {
    throw std::bad_alloc();
  }
  delete[] reserve;
  reserve = nullptr;
  Fatal(Status(kNotEnoughMemory, steps::kMemory));
}

}  // namespace

std::string ReportOf(const Status& status) {
  const Status::Subject* about = status.subject_.get();
  const std::string core_text = "Runtime error " +
                                std::to_string(status.code()) + " at " +
                                std::string(status.step());
  AdviceTable advice;
  std::string_view file, work;
  if (about != nullptr) {
    advice = about->advice;
    file = about->file;
    work = about->work_file;
  }
  if (const std::string& program = OneLineProgram(); !program.empty()) {
    return program + ": " +
           PlainWords(status.code(), status.step(), advice, file, work) + " (" +
           core_text + ")\n";
  }
  return core_text + ".\n" +
         PlainSentence(status.code(), status.step(), advice, file, work) + "\n";
}

void UseOneLineReports(std::string_view program) {
  OneLineProgram() = std::string(program);
}

void SetExitHook(std::function<void()> hook) {
  static const bool registered = std::atexit(RunExitHookAtExit) == 0;
  (void)registered;
  ExitHook() = std::move(hook);
}

void RunExitHook() {
  // Taken out before the call, so that a hook that ends up here again (or in
  // Fatal) does not run a second time.
  std::function<void()> hook = std::move(ExitHook());
  ExitHook() = nullptr;
  if (hook) hook();
}

[[noreturn]] void Fatal(const Status& status) {
  EndState& end = Ending();
  if (end.running) {
    // Reported too, but the first failure keeps the exit status, and exit()
    // must not run a second time.
    std::fputs(ReportOf(status).c_str(), stderr);
    if (!end.reported) std::fputs(end.report.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(end.code);
  }
  end.running = true;
  end.code = status.code();
  end.report = ReportOf(status);
  // The threads beside this one stop first: the clean-up and exit() must
  // not remove or destroy what they still use.
  StopAndCleanUp();
  RunExitHook();
  std::fputs(end.report.c_str(), stderr);
  std::fflush(stderr);
  end.reported = true;
  std::exit(end.code);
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
