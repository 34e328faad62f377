// DOS error numbers and the fatal error report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/failure_advice.h"

namespace runtime {

// Error numbers as DOS and its run-time library give them.
enum ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  // Another program changed a file while this one was rewriting it.
  kSharingViolation = 32,
  // Another program holds the lock of the directory.
  kLockViolation = 33,
  kFileExists = 80,
  kDiskRead = 100,
  kDiskWrite = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
};

// Ends the program with "Runtime error N at WHERE." on standard error and a
// second line that says in plain words which file failed, how, where its
// text is now and what to do; the exit status is N.  The terminal is
// restored before the report is written, so the report stays readable after
// the program has ended.
[[noreturn]] void Fatal(int code, std::string_view where);

// Names the file a failure concerns and what is being done with it while it
// lives, for the report; the innermost one counts.
class FatalSubject {
 public:
  // work_file: where the file's work file lies, as PlainWords takes it.
  FatalSubject(std::string_view file, Role role,
               std::string_view work_file = {});
  ~FatalSubject();
  FatalSubject(const FatalSubject&) = delete;
  FatalSubject& operator=(const FatalSubject&) = delete;

 private:
  std::string previous_file_;
  Role previous_role_;
  std::string previous_work_file_;
};

// From here on the report is one line, as command-line tools give it:
// "PROGRAM: plain words naming the file (Runtime error N at WHERE)".
void UseOneLineReports(std::string_view program);

// The report Fatal would give for code at where, concerning the innermost
// FatalSubject, and ending with a line end, without ending anything: for a
// failure the program reports and goes on past.
std::string ReportOf(int code, std::string_view where);

// Makes running out of memory a fatal error like the others: an allocation
// that fails anywhere ends the program through Fatal with kNotEnoughMemory
// at "Speicher", with memory set aside now given back for the report and the
// restore of the terminal.
void ReportOutOfMemory();

// While one lives on a thread, an allocation that fails there throws
// std::bad_alloc instead: for a thread that records its failures for
// another to report (Fatal from it would name another thread's file and end
// the program under that thread's feet).
class OutOfMemoryThrows {
 public:
  OutOfMemoryThrows();
  ~OutOfMemoryThrows();
  OutOfMemoryThrows(const OutOfMemoryThrows&) = delete;
  OutOfMemoryThrows& operator=(const OutOfMemoryThrows&) = delete;

 private:
  bool previous_;
};

// Calls Fatal when code is not kOk.
inline void Check(int code, std::string_view where) {
  if (code != kOk) Fatal(code, where);
}

// Run before the report of Fatal and before any other way out of the program
// (the console registers its restore here).  RunExitHook runs an installed
// hook at most once; a normal exit() also runs it.
void SetExitHook(std::function<void()> hook);
void RunExitHook();

// Run by Fatal first, before the exit hook: the file layer removes there the
// work files it has not finished, and registers that when it tracks one.
void SetFatalCleanup(void (*cleanup)());

// Maps a POSIX errno value to the DOS error number closest to it.
int FromErrno(int err, int fallback);

}  // namespace runtime
