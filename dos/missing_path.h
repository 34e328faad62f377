// Why a DOS path named on a command line names no file, where its error
// number alone would not tell it: a path longer than the system takes, a
// name holding a character that a DOS path reads as a separator or a drive,
// a drive that no DOSDRIVE_ variable names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

// Whether a name holds "\" or ":", so that no DOS path names it.
bool Unnameable(std::string_view name);

// What a line about a file whose name no DOS path can give says behind the
// file's name.
inline constexpr std::string_view kUnnameable =
    ": a name holding \\ or : is not formatted (it would be read as a DOS "
    "path)";

// Whether the system takes a path this long, from a current directory of
// cwd_length bytes: a file deeper than that cannot be opened by its name.
bool TooLong(const std::string& path, std::size_t cwd_length);
// The line about such a path.
std::string TooLongLine(const std::string& path);

struct PathProblem {
  std::string line;  // without the program's name; empty: none
  int code = 2;      // the exit status it gives
};

// Why name, for which ResolvePath answered resolved and which the host
// does not hold, names no file: the line that says it, or none where the
// error number says it (no such file, no such directory).
PathProblem WhyNotFound(const std::string& name, int resolved,
                        std::size_t cwd_length);

}  // namespace dos
