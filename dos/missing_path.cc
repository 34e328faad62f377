#include "dos/missing_path.h"

#include <sys/stat.h>

#include <climits>

#include "runtime/errors.h"
#include "text/strings.h"

namespace dos {

bool Unnameable(std::string_view name) {
  return name.find_first_of("\\:") != std::string_view::npos;
}

bool TooLong(const std::string& path, std::size_t cwd_length) {
  const std::size_t length =
      path.size() + (path.starts_with('/') ? 0 : cwd_length + 1);
  return length >= PATH_MAX;
}

std::string TooLongLine(const std::string& path) {
  return path + ": its path is longer than the system takes (" +
         std::to_string(PATH_MAX - 1) + " bytes)";
}

PathProblem WhyNotFound(const std::string& name, int resolved,
                        std::size_t cwd_length) {
  struct stat st;
  if (TooLong(name, cwd_length)) {
    return {TooLongLine(name), runtime::kPathNotFound};
  }
  if (Unnameable(name) && ::lstat(name.c_str(), &st) == 0) {
    return {name + std::string(kUnnameable), 2};
  }
  if (resolved == runtime::kInvalidDrive) {
    const char drive = text::UpCase(name.front());
    return {name + ": there is no drive " + drive + ": (no DOSDRIVE_" + drive +
                " names its directory)",
            runtime::kInvalidDrive};
  }
  return {};
}

}  // namespace dos
