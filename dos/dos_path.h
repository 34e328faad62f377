// DOS paths as text: the separators, the drive, the directory part and the
// name, joined and split without looking at any disk.  "\" and "/" both
// separate; a leading "X:" names a drive.  Every function here is pure, so
// that threads may use it at any time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos::path {

constexpr int kNoDrive = -1;

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The drive a leading "X:" names (0 for A to 25 for Z, a-z too), else
// kNoDrive.
int DriveOf(std::string_view path);
inline bool StartsWithDrive(std::string_view path) {
  return DriveOf(path) != kNoDrive;
}

// Everything up to and including the last separator or drive colon:
// "C:\X\" of "C:\X\DEMO.PAS", "A:" of "A:DEMO.PAS", "" of "DEMO.PAS".
std::string_view DirectoryPart(std::string_view path);
// The rest: the file's own name ("DEMO.PAS").
inline std::string_view OwnName(std::string_view path) {
  return path.substr(DirectoryPart(path).size());
}

// Directory part, name and extension ("C:\X\", "DEMO", ".PAS"); the
// extension begins at the last dot of the own name.
struct Parts {
  std::string dir, name, ext;
};
Parts Split(std::string_view path);

// A directory path without its closing separator, but for a lone one ("\"):
// "C:\TP\" gives "C:\TP", "C:\" gives "C:".
std::string WithoutClosingSeparator(std::string_view dir);

// The names between the separators of a path without a drive, in order; the
// last one is empty when the path ends in a separator.
std::vector<std::string_view> Components(std::string_view path);

// name behind dir with one separator between: "\", or "/" where dir is a
// host path (one that begins with "/", a directory under no drive), whose
// names are then joined the host's way.
std::string Join(std::string_view dir, std::string_view name);

}  // namespace dos::path
