// Inside the DOS file layer: DOS paths turned into host places.
#pragma once

#include <string>
#include <string_view>

namespace dos::host {

// Where a DOS path leads on the host.
struct Ort {
  std::string path;      // host path, each existing component spelled as on disk
  bool is_root = false;  // the root of a drive, or the host root "/"
};

// Resolves a DOS path (see ResolvePath) and tells whether it names a root.
int Resolve(std::string_view dos_path, Ort& ort);

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Equal but for the case of the letters a-z.
bool SameLetters(std::string_view a, std::string_view b);

// The entry of the directory whose name is spelled exactly so, else the first
// one in byte order that differs only in letter case; empty when there is none.
std::string FindEntry(const std::string& dir, std::string_view name);

std::string Join(const std::string& dir, std::string_view name);

}  // namespace dos::host
