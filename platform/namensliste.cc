#include "platform/namensliste.h"

#include <dirent.h>
#include <unistd.h>

#include <memory>

#include "platform/cp437.h"
#include "platform/host_path.h"

namespace dos {

namespace {

std::unique_ptr<host::Namensliste>& Gehalten() {
  static std::unique_ptr<host::Namensliste> liste;
  return liste;
}

std::string Gross(std::string_view s) {
  std::string g(s);
  for (char& c : g) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return g;
}

std::string Arbeitsverzeichnis() {
  std::string cwd(4096, '\0');
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
  cwd.resize(std::char_traits<char>::length(cwd.c_str()));
  return cwd;
}

}  // namespace

Namensliste_Gehalten::Namensliste_Gehalten() {
  auto liste = std::make_unique<host::Namensliste>();
  liste->dir = Arbeitsverzeichnis();
  DIR* d = liste->dir.empty() ? nullptr : ::opendir(liste->dir.c_str());
  if (d == nullptr) return;  // nothing held: every lookup scans as before
  while (const dirent* e = ::readdir(d)) {
    // Under the screen's form too, where a typed name may ask for it.
    const std::string name = e->d_name;
    const std::string gross = Gross(name);
    liste->namen[gross].push_back(name);
    const std::string auf_schirm = Gross(crt::cp437::FromHostName(name));
    if (auf_schirm != gross) liste->namen[auf_schirm].push_back(name);
  }
  ::closedir(d);
  Gehalten() = std::move(liste);
}

Namensliste_Gehalten::~Namensliste_Gehalten() { Gehalten().reset(); }

namespace host {

const std::vector<std::string>* Namensliste::Varianten(std::string_view name) const {
  const auto it = namen.find(Gross(name));
  return it == namen.end() ? nullptr : &it->second;
}

const Namensliste* Gehaltene_Namen(const std::string& dir) {
  const auto& liste = Gehalten();
  if (!liste) return nullptr;
  // The same directory, whether or not the path ends with a separator.
  std::string_view d = dir;
  if (d.size() > 1 && d.back() == '/') d.remove_suffix(1);
  return d == liste->dir ? liste.get() : nullptr;
}

}  // namespace host
}  // namespace dos
