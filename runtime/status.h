// The outcome of a checked step, handed up as a value: ok, or a DOS error
// number with the step a fatal report names it at (one of runtime::steps),
// and, where a layer on the way knows it, the file it concerns with the
// sentences of the work that failed on it.  Only the programs' main loops
// turn a failure into the fatal report and the exit status.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/errors.h"
#include "runtime/failure_advice.h"
#include "runtime/steps.h"

namespace runtime {

class Status;
// Ends the program with "Runtime error N at STEP." on standard error and a
// second line that says in plain words which file failed, how, where its
// text is now and what to do (see PlainWords); the exit status is N.  The
// other threads are stopped, the unfinished work files removed and the
// terminal restored first (runtime/program_exit.h), so that the report
// stays readable after the program has ended.
// REQUIRES: !status.ok().
[[noreturn]] void Fatal(const Status& status);

class [[nodiscard]] Status {
 public:
  Status() = default;
  // A code of kOk makes an ok status whatever the step.
  // REQUIRES: step outlives the status (the steps are constants).
  Status(int code, std::string_view step)
      : code_(code), step_(code == kOk ? std::string_view() : step) {}

  bool ok() const { return code_ == kOk; }
  int code() const { return code_; }
  std::string_view step() const { return step_; }

  // The file the failure concerns, the sentences of the work that failed on
  // it and where its work file lies, for the report.  The innermost counts:
  // a status that names a file already keeps it, and an ok status stays ok
  // and concerns nothing.
  // REQUIRES: advice outlives the status (the tables are constants).
  Status About(std::string_view file, AdviceTable advice,
               std::string_view work_file = {}) &&;
  // Whether About named a file.
  bool has_subject() const { return subject_ != nullptr; }

 private:
  struct Subject {
    std::string file;
    AdviceTable advice;
    std::string work_file;
  };

  int code_ = kOk;
  std::string_view step_;
  std::shared_ptr<const Subject> subject_;

  friend std::string ReportOf(const Status& status);
};

// The report Fatal would give, ending with a line end, without ending
// anything: for a failure the program reports and goes on past.
// REQUIRES: !status.ok().
std::string ReportOf(const Status& status);

// The fatal report of a failed status; does nothing for an ok one.  For the
// programs' main loops.
inline void Check(const Status& status) {
  if (!status.ok()) Fatal(status);
}

// The status work returns, where memory that runs out in it comes back as
// kNotEnoughMemory at steps::kMemory instead of ending the program, so that
// a layer that knows the file it was working on can name it (see About);
// what the work held is given back on the way.
// REQUIRES: work leaves nothing half done when an allocation throws.
template <typename Work>
Status CatchOutOfMemory(Work&& work) {
  try {
    const OutOfMemoryThrows handed_up;
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
    return {kNotEnoughMemory, steps::kMemory};
  }
}

}  // namespace runtime

// Returns the status of expr from the function it stands in where it failed.
#define KAV_RETURN_IF_ERROR(expr)                                    \
  do {                                                               \
    if (::runtime::Status kav_status_ = (expr); !kav_status_.ok()) { \
      return kav_status_;                                            \
    }                                                                \
  } while (false)
