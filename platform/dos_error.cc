// The fatal error report, the exit hook, the errno mapping and the fault hook.
#include "platform/dos_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "platform/failure_advice.h"
#include "platform/work_files.h"

namespace dos {

namespace {

// The hooks and the ending state are never destroyed, so that they still
// serve a failure reported while static objects are being destroyed.
std::function<void()>& ExitHook() {
  static auto* const hook = new std::function<void()>;
  return *hook;
}

FaultHook& InstalledFaultHook() {
  static auto* const hook = new FaultHook;
  return *hook;
}

// The first fatal report, kept while the program is ending, so that a failure
// on the way out (in the exit hook or an exit handler) cannot start over.
struct Ende {
  bool laeuft = false;
  bool berichtet = false;
  int code = 0;
  std::string bericht;
};
Ende& Ending() {
  static auto* const state = new Ende;
  return *state;
}

// What the report says besides the error and the step.
struct Berichtsart {
  std::string subject;  // the file a failure concerns, empty when none
  Role role = Role::kNone;
  std::string work_file;
  std::string program;  // set: one line as command-line tools give it
};
Berichtsart& Art() {
  static auto* const art = new Berichtsart;
  return *art;
}

std::string Bericht(int code, std::string_view where) {
  const Berichtsart& art = Art();
  const std::string kern =
      "Runtime error " + std::to_string(code) + " at " + std::string(where);
  std::string worte =
      PlainWords(code, where, art.role, art.subject, art.work_file);
  if (!art.program.empty()) {
    return art.program + ": " + worte + " (" + kern + ")\n";
  }
  if (!worte.empty() && worte[0] >= 'a' && worte[0] <= 'z') {
    worte[0] = static_cast<char>(worte[0] - 0x20);
  }
  return kern + ".\n" + worte + "\n";
}

void RunExitHookAtExit() { RunExitHook(); }

// Enough for the report, the last picture of the screen and what the exit
// hook does.
constexpr std::size_t kReserve = 1 << 20;
char* reserve = nullptr;

// Stays installed during the report: a second failure there comes back to
// Fatal, which then ends at once with the first one's status.
void OnOutOfMemory() {
  delete[] reserve;
  reserve = nullptr;
  Fatal(kNotEnoughMemory, "Speicher");
}

}  // namespace

FatalSubject::FatalSubject(std::string_view file, Role role,
                           std::string_view work_file)
    : previous_file_(std::exchange(Art().subject, std::string(file))),
      previous_role_(std::exchange(Art().role, role)),
      previous_work_file_(
          std::exchange(Art().work_file, std::string(work_file))) {}

FatalSubject::~FatalSubject() {
  Art().subject = std::move(previous_file_);
  Art().role = previous_role_;
  Art().work_file = std::move(previous_work_file_);
}

void UseOneLineReports(std::string_view program) {
  Art().program = std::string(program);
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

[[noreturn]] void Fatal(int code, std::string_view where) {
  Ende& ende = Ending();
  if (ende.laeuft) {
    // Reported too, but the first failure keeps the exit status, and exit()
    // must not run a second time.
    std::fputs(Bericht(code, where).c_str(), stderr);
    if (!ende.berichtet) std::fputs(ende.bericht.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(ende.code);
  }
  ende.laeuft = true;
  ende.code = code;
  ende.bericht = Bericht(code, where);
  RemoveUnfinishedWorkFiles();
  RunExitHook();
  std::fputs(ende.bericht.c_str(), stderr);
  std::fflush(stderr);
  ende.berichtet = true;
  std::exit(code);
}

void ReportOutOfMemory() {
  if (reserve == nullptr) reserve = new char[kReserve];
  std::set_new_handler(OnOutOfMemory);
}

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

void SetFaultHook(FaultHook hook) { InstalledFaultHook() = std::move(hook); }

int AskFaultHook(Op op, std::string_view path) {
  const FaultHook& hook = InstalledFaultHook();
  return hook ? hook(op, path) : kOk;
}

}  // namespace dos
