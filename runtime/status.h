// The outcome of a checked step, handed up as a value: ok, or a DOS error
// number with the step a fatal report names it at (one of runtime::steps),
// and, where the layer that failed knows it, the file it concerns.  Only
// the top of a run (the menu's batch run, morandex's cycle, the formatter)
// turns a failure into the fatal report and the exit status.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/errors.h"
#include "runtime/failure_advice.h"

namespace runtime {

class Status;
// The fatal report of a failed status (see Fatal(int, std::string_view)),
// naming the file the status concerns.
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

  // The file the failure concerns and what was being done with it, for the
  // report (see FatalSubject); work_file: where its work file lies.  The
  // innermost counts: a status that names a file already keeps it, and an
  // ok status stays ok and concerns nothing.
  Status About(std::string_view file, Role role,
               std::string_view work_file = {}) &&;
  // Whether About named a file; the report otherwise names the innermost
  // FatalSubject.
  bool has_subject() const { return subject_ != nullptr; }

 private:
  struct Subject {
    std::string file;
    Role role;
    std::string work_file;
  };

  int code_ = kOk;
  std::string_view step_;
  std::shared_ptr<const Subject> subject_;

  friend void Fatal(const Status& status);
  friend std::string ReportOf(const Status& status);
};

// The report of a failed status (see ReportOf), naming the file the status
// concerns, for a failure the program goes on past.
// REQUIRES: !status.ok().
std::string ReportOf(const Status& status);

// The fatal report of a failed status; does nothing for an ok one.
inline void Check(const Status& status) {
  if (!status.ok()) Fatal(status);
}

}  // namespace runtime

// Returns the status of expr from the function it stands in where it failed.
#define KAV_RETURN_IF_ERROR(expr)                                    \
  do {                                                               \
    if (::runtime::Status kav_status_ = (expr); !kav_status_.ok()) { \
      return kav_status_;                                            \
    }                                                                \
  } while (false)
