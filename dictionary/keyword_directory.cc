#include "dictionary/keyword_directory.h"

#include <string>

#include "dos/dos_path.h"
#include "dos/files.h"
#include "runtime/errors.h"

namespace {

using dos::path::IsSeparator;
using dos::path::StartsWithDrive;

// Relative parts are appended textually: ".." stays a component, which every
// directory service resolves as it should.  Behind a bare drive the part
// stays relative to that drive's current directory.
std::string JoinPath(const std::string& base, std::string_view rest) {
  if (rest.empty()) return dos::path::WithoutClosingSeparator(base);
  if (base.empty() || base.back() == ':' || IsSeparator(base.back())) {
    return base + std::string(rest);
  }
  return base + "\\" + std::string(rest);
}

// The current directory of a drive.  Where the current directory lies under
// no drive, or the drive has none, the bare drive stands for it.
std::string CurrentDirectoryOf(char drive) {
  const std::string here = dos::GetDir();
  const std::string drive_only = {drive, ':'};
  if (!StartsWithDrive(here)) return drive_only;
  if (dos::path::DriveOf(here) == dos::path::DriveOf(drive_only)) return here;
  std::string there;
  if (dos::ShownDirectory(drive_only, there) != runtime::kOk) return drive_only;
  return there;
}

}  // namespace

Str80 KeywordDirectory(std::string_view file_name) {
  const std::string_view part = dos::path::DirectoryPart(file_name);
  if (part.empty()) {
    return Str80(dos::path::WithoutClosingSeparator(dos::GetDir()));
  }
  // The directory part without its last character (the separator or, for
  // "A:NAME.KEY", the colon).
  const std::string_view without_last = part.substr(0, part.size() - 1);

  if (StartsWithDrive(part)) {
    if (part.size() >= 3 && IsSeparator(part[2])) {
      return Str80(dos::path::WithoutClosingSeparator(
          without_last));  // C:\... as typed
    }
    const std::string_view rest =
        part.size() > 2 ? without_last.substr(2) : std::string_view();
    return Str80(JoinPath(CurrentDirectoryOf(part[0]), rest));
  }
  const std::string current = dos::GetDir();
  if (IsSeparator(part[0])) {
    // A root-relative path depends on the drive that is current now, and a
    // host path outside every drive must stay one: take the directory as
    // the system would show it from inside.
    const std::string_view directory = part.size() == 1 ? part : without_last;
    std::string shown;
    if (dos::ShownDirectory(directory, shown) == runtime::kOk) {
      return Str80(dos::path::WithoutClosingSeparator(shown));
    }
    if (!StartsWithDrive(current)) return Str80(std::string(directory));
    return Str80(current.substr(0, 2) + std::string(without_last));
  }
  return Str80(JoinPath(current, without_last));
}
