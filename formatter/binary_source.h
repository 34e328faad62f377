// Whether a source is a binary file, as git decides it: a NUL byte among
// its first 8000 bytes.  The formatter passes such a file over, where the
// menu's run takes every byte as text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace formatter {

inline constexpr std::size_t kBinaryProbe = 8000;

// Whether text begins as a binary file does.
bool LooksBinary(std::string_view text);

// The same for the file at host_path (a path as the host names it), of
// which the first kBinaryProbe bytes are read; false for a file that cannot
// be opened or read, whose read by the formatter then says why.
bool FileLooksBinary(const std::string& host_path);

}  // namespace formatter
