#include "startup/installed_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

// The data directory as seen from the directory the program lies in, set
// by the build from the installation's directories.
#ifndef KAV_DATA_FROM_BIN
#define KAV_DATA_FROM_BIN "../share/kavendor"
#endif

namespace startup {

std::string InstalledKeywordFile() {
  char program[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (n <= 0) return {};
  program[n] = '\0';
  std::string path(program);
  path.erase(path.rfind('/') + 1);
  path += KAV_DATA_FROM_BIN "/TP.KEY";
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return path;
}

}  // namespace startup
