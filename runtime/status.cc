#include "runtime/status.h"

namespace runtime {

Status Status::About(std::string_view file, Role role,
                     std::string_view work_file) && {
  if (!ok() && subject_ == nullptr) {
    subject_ = std::make_shared<const Subject>(
        Subject{std::string(file), role, std::string(work_file)});
  }
  return std::move(*this);
}

std::string ReportOf(const Status& status) {
  if (status.subject_ == nullptr) {
    return ReportOf(status.code(), status.step());
  }
  const Status::Subject& s = *status.subject_;
  const FatalSubject about(s.file, s.role, s.work_file);
  return ReportOf(status.code(), status.step());
}

void Fatal(const Status& status) {
  if (status.subject_ != nullptr) {
    const Status::Subject& s = *status.subject_;
    const FatalSubject about(s.file, s.role, s.work_file);
    Fatal(status.code(), status.step());
  }
  Fatal(status.code(), status.step());
}

}  // namespace runtime
