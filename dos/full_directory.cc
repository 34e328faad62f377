#include "dos/full_directory.h"

#include <string>

#include "dos/dos_path.h"
#include "dos/files.h"
#include "runtime/errors.h"

namespace dos {

namespace {

using path::IsSeparator;
using path::StartsWithDrive;

// Relative parts are appended textually: ".." stays a component, which every
// directory service resolves as it should.  Behind a bare drive the part
// stays relative to that drive's current directory.
std::string JoinPath(const std::string& base, std::string_view rest) {
  if (rest.empty()) return path::WithoutClosingSeparator(base);
  if (base.empty() || base.back() == ':' || IsSeparator(base.back())) {
    return base + std::string(rest);
  }
  return base + "\\" + std::string(rest);
}

// The current directory of a drive.  Where the current directory lies under
// no drive, or the drive has none, the bare drive stands for it.
std::string CurrentDirectoryOf(char drive) {
  std::string here = GetDir();
  std::string drive_only = {drive, ':'};
  if (!StartsWithDrive(here)) return drive_only;
  if (path::DriveOf(here) == path::DriveOf(drive_only)) return here;
  std::string there;
  if (ShownDirectory(drive_only, there) != runtime::kOk) return drive_only;
  return there;
}

}  // namespace

std::string FullDirectoryOf(std::string_view file_name) {
  const std::string_view part = path::DirectoryPart(file_name);
  if (part.empty()) {
    return path::WithoutClosingSeparator(GetDir());
  }
  // The directory part without its last character (the separator or, for
  // "A:NAME.KEY", the colon).
  const std::string_view without_last = part.substr(0, part.size() - 1);

  if (StartsWithDrive(part)) {
    if (part.size() >= 3 && IsSeparator(part[2])) {
      return path::WithoutClosingSeparator(without_last);  // C:\... as typed
    }
    const std::string_view rest =
        part.size() > 2 ? without_last.substr(2) : std::string_view();
    return JoinPath(CurrentDirectoryOf(part[0]), rest);
  }
  const std::string current = GetDir();
  if (IsSeparator(part[0])) {
    // A root-relative path depends on the drive that is current now, and a
    // host path outside every drive must stay one: take the directory as
    // the system would show it from inside.
    const std::string_view directory = part.size() == 1 ? part : without_last;
    std::string shown;
    if (ShownDirectory(directory, shown) == runtime::kOk) {
      return path::WithoutClosingSeparator(shown);
    }
    if (!StartsWithDrive(current)) return std::string(directory);
    return current.substr(0, 2) + std::string(without_last);
  }
  return JoinPath(current, without_last);
}

}  // namespace dos
