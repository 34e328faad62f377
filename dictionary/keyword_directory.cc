#include "dictionary/keyword_directory.h"

#include <string>

#include "dos/files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/char_class.h"
#include "text/strings.h"

namespace {

bool IsSeparatorChar(char c) { return c == '\\' || c == '/'; }

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && char_class::IsLetter(path[0]) && path[1] == ':';
}

// A directory path without its trailing separator; a root ("C:\") keeps only
// the drive ("C:"), so that "\TP.KEY" appended to it names the root again.
std::string WithoutTrailingSeparator(std::string path) {
  if (path.size() > 1 && IsSeparatorChar(path.back())) path.pop_back();
  return path;
}

// Relative parts are appended textually: ".." stays a component, which every
// directory service resolves as it should.  Behind a bare drive the part
// stays relative to that drive's current directory.
std::string JoinPath(const std::string& base, std::string_view rest) {
  if (rest.empty()) return WithoutTrailingSeparator(base);
  if (base.empty() || base.back() == ':' || IsSeparatorChar(base.back())) {
    return base + std::string(rest);
  }
  return base + "\\" + std::string(rest);
}

// The current directory of a drive, the current drive left as it was.  The
// drive is made current for a moment to read it; where that is not possible
// (the drive fails, or the current directory lies under no drive and could
// not be made current again), the bare drive stands for it.
std::string CurrentDirectoryOf(char drive) {
  const std::string before = dos::GetDir();
  const std::string drive_only = {drive, ':'};
  if (!StartsWithDrive(before)) return drive_only;
  if (UpCase(before[0]) == UpCase(drive)) return before;
  if (dos::ChDir(drive_only) != dos::kOk) return drive_only;
  const std::string there = dos::GetDir();
  dos::Check(dos::ChDir(before), steps::kKeywordDirectory);
  return there;
}

// The directory as GetDir shows it once it is current; the current
// directory is left as it was.  False when it cannot be made current.
bool AsShown(std::string_view directory, std::string& shown) {
  const std::string before = dos::GetDir();
  if (dos::ChDir(directory) != dos::kOk) return false;
  shown = dos::GetDir();
  dos::Check(dos::ChDir(before), steps::kKeywordDirectory);
  return true;
}

}  // namespace

Str80 KeywordDirectory(std::string_view file_name) {
  const std::size_t end = file_name.find_last_of("\\/:");
  if (end == std::string_view::npos)
    return Str80(WithoutTrailingSeparator(dos::GetDir()));

  // The directory part without its last character (the separator or, for
  // "A:NAME.KEY", the colon).
  const std::string_view part = file_name.substr(0, end + 1);
  const std::string_view without_last = part.substr(0, part.size() - 1);

  if (StartsWithDrive(part)) {
    if (part.size() >= 3 && IsSeparatorChar(part[2])) {
      return Str80(WithoutTrailingSeparator(
          std::string(without_last)));  // C:\... as typed
    }
    const std::string_view rest =
        part.size() > 2 ? without_last.substr(2) : std::string_view();
    return Str80(JoinPath(CurrentDirectoryOf(part[0]), rest));
  }
  const std::string current = dos::GetDir();
  if (IsSeparatorChar(part[0])) {
    // A root-relative path depends on the drive that is current now, and a
    // host path outside every drive must stay one: take the directory as
    // the system shows it from inside.
    const std::string_view directory = part.size() == 1 ? part : without_last;
    std::string shown;
    if (AsShown(directory, shown))
      return Str80(WithoutTrailingSeparator(shown));
    if (!StartsWithDrive(current)) return Str80(std::string(directory));
    return Str80(current.substr(0, 2) + std::string(without_last));
  }
  return Str80(JoinPath(current, without_last));
}
