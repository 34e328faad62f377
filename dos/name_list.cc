#include "dos/name_list.h"

#include <dirent.h>
#include <unistd.h>

#include <memory>

#include "dos/host_path.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace dos {

namespace {

std::unique_ptr<host::NameList>& Held() {
  static std::unique_ptr<host::NameList> list;
  return list;
}

std::string WorkingDirectory() {
  std::string cwd(4096, '\0');
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
  cwd.resize(std::char_traits<char>::length(cwd.c_str()));
  return cwd;
}

}  // namespace

HeldDirectoryListing::HeldDirectoryListing() {
  auto list = std::make_unique<host::NameList>();
  list->dir = WorkingDirectory();
  DIR* d = list->dir.empty() ? nullptr : ::opendir(list->dir.c_str());
  if (d == nullptr) return;  // nothing held: every lookup scans as before
  while (const dirent* e = ::readdir(d)) {
    // Under the screen's form too, where a typed name may ask for it.
    const std::string name = e->d_name;
    const std::string upper = Upper(name);
    list->names[upper].push_back(name);
    const std::string on_screen = Upper(cp437::FromHostName(name));
    if (on_screen != upper) list->names[on_screen].push_back(name);
  }
  ::closedir(d);
  Held() = std::move(list);
}

HeldDirectoryListing::~HeldDirectoryListing() { Held().reset(); }

namespace host {

const std::vector<std::string>* NameList::Variants(
    std::string_view name) const {
  const auto it = names.find(Upper(name));
  return it == names.end() ? nullptr : &it->second;
}

const NameList* HeldNames(const std::string& dir) {
  const auto& list = Held();
  if (!list) return nullptr;
  // The same directory, whether or not the path ends with a separator.
  std::string_view d = dir;
  if (d.size() > 1 && d.back() == '/') d.remove_suffix(1);
  return d == list->dir ? list.get() : nullptr;
}

}  // namespace host
}  // namespace dos
