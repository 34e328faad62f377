#include "dos/name_list.h"

#include <dirent.h>
#include <unistd.h>

#include "dos/files.h"
#include "dos/work_files.h"
#include "runtime/errors.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace dos {

DirectoryListing::DirectoryListing(std::string_view dos_dir) {
  std::string dir;
  if (ResolvePath(dos_dir, dir) != runtime::kOk) return;
  DIR* d = dir.empty() ? nullptr : ::opendir(dir.c_str());
  if (d == nullptr) return;  // lists nothing: every lookup scans
  gives_attributes_ = MayHaveAttributes(::dirfd(d));
  while (const dirent* e = ::readdir(d)) {
    // Under the screen's form too, where a typed name may ask for it.
    const std::string name = e->d_name;
    const std::string upper = text::Upper(name);
    names_[upper].push_back(name);
    const std::string on_screen = cp437::NameUpper(cp437::FromHostName(name));
    if (on_screen != upper) names_[on_screen].push_back(name);
  }
  ::closedir(d);
  dir_ = std::move(dir);
}

bool DirectoryListing::Lists(std::string_view dir) const {
  if (dir_.empty()) return false;
  // The same directory, whether or not the path ends with a separator.
  if (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir == dir_;
}

const std::vector<std::string>* DirectoryListing::Variants(
    std::string_view name) const {
  auto it = names_.find(text::Upper(name));
  if (it == names_.end()) it = names_.find(cp437::NameUpper(name));
  return it == names_.end() ? nullptr : &it->second;
}

}  // namespace dos
