#include "runtime/status.h"

namespace runtime {

Status Status::About(std::string_view file, AdviceTable advice,
                     std::string_view work_file) && {
  if (!ok() && subject_ == nullptr) {
    subject_ = std::make_shared<const Subject>(
        Subject{std::string(file), advice, std::string(work_file)});
  }
  return std::move(*this);
}

}  // namespace runtime
