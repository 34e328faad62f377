// Drives, the current directory per drive, and DOS paths resolved to host
// paths with case-insensitive lookup of each component.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/host_path.h"
#include "platform/namensliste.h"

namespace dos {

namespace {

constexpr int kLaufwerke = 26;
constexpr int kKeinLaufwerk = -1;

struct Laufwerke {
  bool geladen = false;
  std::array<std::string, kLaufwerke> wurzel;  // host root; empty: no drive
  // The current directory of each drive other than the current one (host
  // path); the current drive's is the process's working directory.
  std::array<std::string, kLaufwerke> verzeichnis;
  int aktuell = kKeinLaufwerk;
};

Laufwerke& Zustand() {
  static Laufwerke state;
  return state;
}

std::string HostCwd() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return {};
  return buf;
}

// Whether path lies in the tree below root (root itself included).
bool Unter(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string Wurzel(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  char buf[PATH_MAX];
  if (::realpath(value, buf) == nullptr) return {};
  struct stat st;
  if (::stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return buf;
}

// Reads the drive mapping when it is first needed; the drive whose root
// holds the working directory (the deepest root) becomes current.
Laufwerke& Drives() {
  Laufwerke& lw = Zustand();
  if (lw.geladen) return lw;
  lw.geladen = true;
  lw.aktuell = kKeinLaufwerk;
  const std::string cwd = HostCwd();
  std::size_t tiefste = 0;
  for (int d = 0; d < kLaufwerke; ++d) {
    const std::string var = std::string("DOSDRIVE_") + static_cast<char>('A' + d);
    lw.wurzel[d] = Wurzel(std::getenv(var.c_str()));
    lw.verzeichnis[d] = lw.wurzel[d];
    if (lw.wurzel[d].empty() || !Unter(cwd, lw.wurzel[d])) continue;
    if (lw.aktuell == kKeinLaufwerk || lw.wurzel[d].size() > tiefste) {
      lw.aktuell = d;
      tiefste = lw.wurzel[d].size();
    }
  }
  return lw;
}

bool Vorhanden(const Laufwerke& lw, int d) { return !lw.wurzel[d].empty(); }

// The current directory of drive d as a host path.
std::string DriveDir(const Laufwerke& lw, int d) {
  if (d == lw.aktuell) {
    const std::string cwd = HostCwd();
    if (Unter(cwd, lw.wurzel[d])) return cwd;
  }
  return lw.verzeichnis[d];
}

// A leading "X:" of a DOS path: the drive number, or kKeinLaufwerk.
int DriveOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return kKeinLaufwerk;
  const char c = path[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return kKeinLaufwerk;
}

// A host place as a floor that ".." never leaves and the components below.
struct Anker {
  std::string boden;
  std::vector<std::string> teile;

  std::string Pfad() const {
    std::string p = boden;
    for (const std::string& t : teile) p = host::Join(p, t);
    return p;
  }
};

Anker AnkerIn(const std::string& boden, const std::string& path) {
  Anker a{boden, {}};
  std::size_t i = boden == "/" ? 1 : boden.size() + 1;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) a.teile.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return a;
}

// Whether a path with a leading "/" names a host place rather than one below
// the current drive's root: GetDir shows a directory outside every drive as
// its host path, and such a path must lead back there.  It does when its first
// component exists on the host but not in the drive's root.
bool IstHostpfad(std::string_view rest, const std::string& drive_root) {
  std::size_t i = 1;
  while (i < rest.size() && !host::IsSeparator(rest[i])) ++i;
  const std::string_view erstes = rest.substr(1, i - 1);
  if (erstes.empty() || erstes == "." || erstes == "..") return false;
  return host::FindEntry(drive_root, erstes).empty() &&
         !host::FindEntry("/", erstes).empty();
}

// Where the path starts: a drive's root or current directory, the current
// drive's root, the host root, or the working directory.
int Anfang(std::string_view& rest, Anker& anker) {
  const Laufwerke& lw = Drives();
  const int d = DriveOf(rest);
  if (d != kKeinLaufwerk) {
    if (!Vorhanden(lw, d)) return kInvalidDrive;
    rest.remove_prefix(2);
    const std::string& root = lw.wurzel[d];
    anker = (!rest.empty() && host::IsSeparator(rest[0]))
                ? Anker{root, {}}
                : AnkerIn(root, DriveDir(lw, d));
    return kOk;
  }
  const bool hat_laufwerk = lw.aktuell != kKeinLaufwerk;
  if (!rest.empty() && host::IsSeparator(rest[0])) {
    anker = Anker{hat_laufwerk ? lw.wurzel[lw.aktuell] : "/", {}};
    if (hat_laufwerk && rest[0] == '/' && IstHostpfad(rest, anker.boden)) {
      anker = Anker{"/", {}};
    }
    return kOk;
  }
  const std::string cwd = HostCwd();
  if (cwd.empty()) return kPathNotFound;
  const bool unter_laufwerk = hat_laufwerk && Unter(cwd, lw.wurzel[lw.aktuell]);
  anker = AnkerIn(unter_laufwerk ? lw.wurzel[lw.aktuell] : "/", cwd);
  return kOk;
}

bool IstVerzeichnis(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string_view> Komponenten(std::string_view rest) {
  std::vector<std::string_view> teile;
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t j = i;
    while (j < rest.size() && !host::IsSeparator(rest[j])) ++j;
    teile.push_back(rest.substr(i, j - i));
    i = j + 1;
  }
  return teile;  // the last one is empty when the path ends in a separator
}

}  // namespace

namespace host {

bool SameName(std::string_view entry, std::string_view name) {
  if (SameLetters(entry, name)) return true;
  const bool ascii = std::all_of(entry.begin(), entry.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
  return !ascii && SameLetters(crt::cp437::FromHostName(entry), name);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 0x20);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string p = dir;
  if (p.empty() || p.back() != '/') p += '/';
  p += name;
  return p;
}

std::string FindEntry(const std::string& dir, std::string_view name,
                      Ort* befund) {
  Ort unbenutzt;
  Ort& b = befund != nullptr ? *befund : unbenutzt;
  b.letzter = Befund::kUnbekannt;
  if (::lstat(Join(dir, name).c_str(), &b.lst) == 0) {
    b.letzter = Befund::kVorhanden;
    return std::string(name);
  }
  b.fehler = errno;
  std::string best;
  if (const Namensliste* gehalten = Gehaltene_Namen(dir)) {
    // The held listing names the candidates; the disk confirms them.  The
    // exact spelling has just been asked for.
    if (const std::vector<std::string>* v = gehalten->Varianten(name)) {
      struct stat st;
      for (const std::string& n : *v) {
        if (n != name && (best.empty() || n < best) &&
            ::lstat(Join(dir, n).c_str(), &st) == 0) {
          best = n;
          b.lst = st;
        }
      }
    }
    b.letzter = best.empty() ? Befund::kFehlt : Befund::kVorhanden;
    return best;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d != nullptr) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      if (SameName(n, name) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
  }
  // A name found in the scan has not been looked at alone.
  b.letzter = best.empty() ? Befund::kFehlt : Befund::kUnbekannt;
  return best;
}

bool Lstat(const Ort& ort, struct stat& st) {
  switch (ort.letzter) {
    case Befund::kVorhanden:
      st = ort.lst;
      return true;
    case Befund::kFehlt:
      errno = ort.fehler;
      return false;
    case Befund::kUnbekannt:
      break;
  }
  return ::lstat(ort.path.c_str(), &st) == 0;
}

bool Stat(const Ort& ort, struct stat& st) {
  if (ort.letzter == Befund::kUnbekannt ||
      (ort.letzter == Befund::kVorhanden && S_ISLNK(ort.lst.st_mode))) {
    return ::stat(ort.path.c_str(), &st) == 0;
  }
  return Lstat(ort, st);
}

int Resolve(std::string_view dos_path, Ort& ort) {
  std::string_view rest = dos_path;
  Anker anker;
  // What the lookup learns holds for the last name looked up, and so for the
  // place as long as no ".." leads away from it.
  ort.letzter = Befund::kUnbekannt;
  if (const int e = Anfang(rest, anker); e != kOk) return e;
  const std::vector<std::string_view> teile = Komponenten(rest);
  for (std::size_t i = 0; i < teile.size(); ++i) {
    const std::string_view teil = teile[i];
    const bool letzter = i + 1 == teile.size();
    if (teil.empty() || teil == ".") continue;
    if (teil == "..") {
      if (!anker.teile.empty()) anker.teile.pop_back();
      ort.letzter = Befund::kUnbekannt;
      continue;
    }
    const std::string dir = anker.Pfad();
    std::string eintrag = FindEntry(dir, teil, &ort);
    if (eintrag.empty()) {
      if (!letzter) return kPathNotFound;
      eintrag = teil;  // a new name keeps the caller's spelling
    } else if (!letzter && !IstVerzeichnis(Join(dir, eintrag))) {
      return kPathNotFound;
    }
    anker.teile.push_back(std::move(eintrag));
  }
  ort.path = anker.Pfad();
  ort.is_root = anker.teile.empty();
  return kOk;
}

}  // namespace host

int ResolvePath(std::string_view dos_path, std::string& host_path) {
  host::Ort ort;
  const int e = host::Resolve(dos_path, ort);
  if (e == kOk) host_path = std::move(ort.path);
  return e;
}

std::string GetDir() {
  const Laufwerke& lw = Drives();
  const std::string cwd = HostCwd();
  if (lw.aktuell == kKeinLaufwerk || !Unter(cwd, lw.wurzel[lw.aktuell])) {
    return cwd;
  }
  std::string dir = {static_cast<char>('A' + lw.aktuell), ':', '\\'};
  for (const std::string& teil : AnkerIn(lw.wurzel[lw.aktuell], cwd).teile) {
    if (dir.back() != '\\') dir += '\\';
    dir += teil;
  }
  return dir;
}

namespace {

// Makes host_dir the working directory and drive d (or none) current.
int Wechseln(Laufwerke& lw, int d, const std::string& host_dir) {
  if (!IstVerzeichnis(host_dir)) return kPathNotFound;
  const std::string alt = HostCwd();
  if (::chdir(host_dir.c_str()) != 0) return FromErrno(errno, kPathNotFound);
  if (d != lw.aktuell && lw.aktuell != kKeinLaufwerk &&
      Unter(alt, lw.wurzel[lw.aktuell])) {
    lw.verzeichnis[lw.aktuell] = alt;
  }
  lw.aktuell = d;
  return kOk;
}

}  // namespace

int ChDir(std::string_view dos_path) {
  if (dos_path.empty()) return kOk;
  if (const int f = AskFaultHook(Op::kChDir, dos_path); f != kOk) return f;
  Laufwerke& lw = Drives();
  const int d = DriveOf(dos_path);
  if (d != kKeinLaufwerk && !Vorhanden(lw, d)) return kInvalidDrive;
  if (d != kKeinLaufwerk && dos_path.size() == 2) {
    // "D:" alone: back to D's own current directory, or to its root when
    // that directory has gone meanwhile.
    if (Wechseln(lw, d, DriveDir(lw, d)) == kOk) return kOk;
    return Wechseln(lw, d, lw.wurzel[d]);
  }
  host::Ort ort;
  if (const int e = host::Resolve(dos_path, ort); e != kOk) return e;
  return Wechseln(lw, d == kKeinLaufwerk ? lw.aktuell : d, ort.path);
}

void ResetDrives() { Zustand() = Laufwerke{}; }

void FSplit(std::string_view path, std::string& dir, std::string& name,
            std::string& ext) {
  std::size_t trenner = 0;  // length of the directory part
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (host::IsSeparator(path[i]) || path[i] == ':') trenner = i + 1;
  }
  dir = std::string(path.substr(0, trenner));
  const std::string_view rest = path.substr(trenner);
  const std::size_t punkt = rest.rfind('.');
  const std::size_t ende = punkt == std::string_view::npos ? rest.size() : punkt;
  name = std::string(rest.substr(0, ende));
  ext = std::string(rest.substr(ende));
}

}  // namespace dos
