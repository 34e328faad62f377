// The floor of a batch run: the plain work of rewriting every *.INC and then
// every *.PAS file of the current directory in place, one file after
// another, on the system's own calls and nothing of this program's: the
// directory locked and read once, then for each file open, fstat, read,
// close, TEMP.PAS created exclusively, written, given the source's mode,
// closed and renamed over the source; one flush at the end.  Each file's
// bytes are copied as they stand, in place of the line engine.  What the
// program's run spends beyond this is the price of its safety, its checks
// and its engine.
//
//   cd DIR && lifecycle_floor      (prints the number of files)
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "lifecycle_floor: %s %s: %s\n", what, name.c_str(),
               std::strerror(errno));
  std::exit(1);
}

// The ordinary files whose names end so, in any case, in byte order.
std::vector<std::string> NamesEndingIn(const char* pattern) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) Fail("cannot read", ".");
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.' || std::strcmp(e->d_name, "TEMP.PAS") == 0)
      continue;
    if (::fnmatch(pattern, e->d_name, FNM_CASEFOLD) != 0) continue;
    if (e->d_type == DT_REG || e->d_type == DT_UNKNOWN)
      names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void Rewrite(const std::string& name, std::string& text) {
  const int in = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (in < 0 || ::fstat(in, &st) != 0) Fail("cannot open", name);
  text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(in, text.data() + got, text.size() - got);
    if (n < 0) Fail("cannot read", name);
    got += static_cast<std::size_t>(n);
    if (n == 0 || got < text.size()) break;
    text.resize(text.size() * 2);
  }
  ::close(in);
  const int out =
      ::open("TEMP.PAS", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) Fail("cannot create TEMP.PAS for", name);
  if (::write(out, text.data(), got) != static_cast<ssize_t>(got)) {
    Fail("cannot write TEMP.PAS for", name);
  }
  if (::fchmod(out, st.st_mode & 07777) != 0 || ::close(out) != 0) {
    Fail("cannot close TEMP.PAS for", name);
  }
  if (::rename("TEMP.PAS", name.c_str()) != 0) Fail("cannot rename over", name);
}

}  // namespace

int main() {
  const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0 || ::flock(here, LOCK_EX) != 0) Fail("cannot lock", ".");
  std::vector<std::string> names = NamesEndingIn("*.inc");
  const std::vector<std::string> pas = NamesEndingIn("*.pas");
  names.insert(names.end(), pas.begin(), pas.end());
  std::string text;
  for (const std::string& name : names) Rewrite(name, text);
  if (::syncfs(here) != 0) Fail("cannot flush", ".");
  std::printf("%zu files\n", names.size());
  return 0;
}
