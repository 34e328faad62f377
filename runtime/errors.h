// DOS error numbers, the form of the fatal report, memory running out and
// the hook that gives the terminal back on the way out.
#pragma once

#include <functional>
#include <string_view>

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
  // A program this one started for part of its work (the pager) could not
  // be started or failed.
  kGeneralFailure = 31,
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

// From here on the report is one line, as command-line tools give it:
// "PROGRAM: plain words naming the file (Runtime error N at WHERE)".
void UseOneLineReports(std::string_view program);

// Makes running out of memory a fatal error like the others: an allocation
// that fails ends the program through Fatal with kNotEnoughMemory at
// "Speicher", with memory set aside now given back for the report and the
// restore of the terminal.  Where the work hands its failure up as a status
// instead, naming the file it was working on, see CatchOutOfMemory
// (runtime/status.h).
void ReportOutOfMemory();

// While one lives on a thread, an allocation that fails there throws
// std::bad_alloc instead, and the memory set aside stays: for work that
// hands its failure up (CatchOutOfMemory), tries a smaller allocation, or
// records its failures for another thread to report (Fatal from it would
// end the program under that thread's feet).
class OutOfMemoryThrows {
 public:
  OutOfMemoryThrows();
  ~OutOfMemoryThrows();
  OutOfMemoryThrows(const OutOfMemoryThrows&) = delete;
  OutOfMemoryThrows& operator=(const OutOfMemoryThrows&) = delete;

 private:
  bool previous_;
};

// Run before the report of Fatal and before any other way out of the program
// (the console registers its restore here).  RunExitHook runs an installed
// hook at most once; a normal exit() also runs it.
void SetExitHook(std::function<void()> hook);
void RunExitHook();

// Maps a POSIX errno value to the DOS error number closest to it.
int FromErrno(int err, int fallback);

}  // namespace runtime
