// Directory search by DOS wildcard pattern and attribute.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/host_path.h"
#include "platform/namensliste.h"

namespace dos {

namespace {

struct Teile {
  std::string_view name;
  std::string_view ext;
};

// Name and extension: the extension follows the last dot.  "." and ".." are
// names without an extension, as the directory entries of DOS hold them.
Teile Zerlegen(std::string_view s) {
  if (s == "." || s == "..") return {s, {}};
  const std::size_t punkt = s.rfind('.');
  if (punkt == std::string_view::npos) return {s, {}};
  return {s.substr(0, punkt), s.substr(punkt + 1)};
}

std::string_view OhnePolster(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

char Gross(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// One part of a pattern against one part of a name: '*' takes the rest of
// the part, '?' one character (or none once the name part has ended).
bool TeilPasst(std::string_view muster, std::string_view teil) {
  std::size_t n = 0;
  for (const char m : muster) {
    if (m == '*') return true;
    if (m == '?') {
      if (n < teil.size()) ++n;
      continue;
    }
    if (n >= teil.size() || Gross(m) != Gross(teil[n])) return false;
    ++n;
  }
  return n == teil.size();
}

bool Versteckt(std::string_view name) { return !name.empty() && name[0] == '.'; }

bool PunktEintrag(std::string_view name) { return name == "." || name == ".."; }

// A host name holding a backslash or a colon (as unpacked archives leave
// them) cannot be named by any DOS path: reporting it would only make the
// caller fail on it.
bool Nennbar(std::string_view name) {
  return name.find_first_of("\\:") == std::string_view::npos;
}

// The host directory of the pattern's directory part.
int Suchverzeichnis(std::string_view dir_part, host::Ort& ort) {
  if (const int e = host::Resolve(dir_part, ort); e != kOk) return e;
  struct stat st;
  if (::stat(ort.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return kPathNotFound;
  }
  return kOk;
}

// The entry as the search reports it, or false when the attribute excludes
// it (only ordinary files and, with kAttrDirectory, directories are found).
bool Eintrag(const std::string& dir, std::string_view name, std::uint8_t attr,
             SearchRec& found) {
  struct stat st;
  if (::stat(host::Join(dir, name).c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    if ((attr & kAttrDirectory) == 0) return false;
    found.Attr = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    found.Attr = 0;
  } else {
    return false;
  }
  if ((st.st_mode & S_IWUSR) == 0) found.Attr |= kAttrReadOnly;
  found.Name = std::string(name);
  found.Size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// A pattern without wildcards or blanks matches only names that equal it but
// for letter case, or equal it with a dot behind when it has no extension.
// With a listing held for the directory, those are the candidates; the stat
// of each found entry (Eintrag) confirms it is still there.
bool Namen_Aus_Gehaltener_Liste(const std::string& dir, std::string_view muster,
                                std::vector<std::string>& namen) {
  if (muster.empty() || muster.find_first_of("*? ") != std::string_view::npos ||
      Versteckt(muster)) {
    return false;
  }
  const host::Namensliste* gehalten = host::Gehaltene_Namen(dir);
  if (gehalten == nullptr) return false;
  const std::string mit_punkt = std::string(muster) + ".";
  for (const std::string_view kandidat : {muster, std::string_view(mit_punkt)}) {
    if (const std::vector<std::string>* v = gehalten->Varianten(kandidat)) {
      for (const std::string& n : *v) {
        if (!Versteckt(n) && Nennbar(n) && MatchesPattern(muster, n)) {
          namen.push_back(n);
        }
      }
    }
  }
  // The exact spelling may have come into being since the listing was read.
  struct stat st;
  if (std::find(namen.begin(), namen.end(), muster) == namen.end() &&
      ::lstat(host::Join(dir, muster).c_str(), &st) == 0) {
    namen.emplace_back(muster);
  }
  return true;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const Teile m = Zerlegen(pattern);
  const Teile n = Zerlegen(name);
  return TeilPasst(OhnePolster(m.name), n.name) &&
         TeilPasst(OhnePolster(m.ext), n.ext);
}

int FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) {
  rec.pending.clear();
  rec.next = 0;
  std::size_t trenner = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (host::IsSeparator(pattern[i]) || pattern[i] == ':') trenner = i + 1;
  }
  const std::string_view muster = pattern.substr(trenner);
  host::Ort ort;
  if (const int e = Suchverzeichnis(pattern.substr(0, trenner), ort); e != kOk) {
    return e;
  }
  const bool punkte = (attr & kAttrDirectory) != 0 && !ort.is_root;
  std::vector<std::string> namen;
  if (!Namen_Aus_Gehaltener_Liste(ort.path, muster, namen)) {
    DIR* d = ::opendir(ort.path.c_str());
    if (d == nullptr) return FromErrno(errno, kPathNotFound);
    while (const dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      if (Versteckt(n) && !(punkte && PunktEintrag(n))) continue;
      if (!Nennbar(n)) continue;
      if (MatchesPattern(muster, n)) namen.emplace_back(n);
    }
    ::closedir(d);
  }
  std::sort(namen.begin(), namen.end());
  for (const std::string& n : namen) {
    SearchRec found;
    if (Eintrag(ort.path, n, attr, found)) rec.pending.push_back(std::move(found));
  }
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  if (rec.next >= rec.pending.size()) return kNoMoreFiles;
  const SearchRec& found = rec.pending[rec.next++];
  rec.Name = found.Name;
  rec.Attr = found.Attr;
  rec.Size = found.Size;
  return kOk;
}

}  // namespace dos
