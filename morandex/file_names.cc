#include "morandex/file_names.h"

#include "dos/files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace {

bool IsSeparatorChar(char c) { return c == '\\' || c == '/' || c == ':'; }

Filename CompleteName(const Filename& input, std::string_view extension) {
  if (input.view().find('.') != std::string_view::npos) return input;
  return Filename(input.str() + std::string(extension));
}

// The form of a directory part that ChDir takes: without its trailing
// separator, except where that separator is the root ("\", "C:\") or the
// part is a drive alone ("C:").
std::string ChangeTarget(std::string_view part) {
  if (part.size() >= 2 && part.back() != ':' && part[part.size() - 2] != ':') {
    part.remove_suffix(1);
  }
  return std::string(part);
}

}  // namespace

Filename CompleteSourceName(const Filename& input) {
  return Filename(Upper(CompleteName(input, ".pas").view()));
}

Filename SourceSpelling(const Filename& input) {
  const Filename typed = CompleteName(input, ".pas");
  const std::string path = FilePath(typed.view());
  std::string host;
  if (dos::ResolvePath(path, host) == dos::kOk &&
      cp437::FromHostName(host.substr(host.rfind('/') + 1)) == OwnName(path)) {
    return typed;
  }
  return CompleteSourceName(input);
}

Filename CompleteKeywordName(const Filename& input) {
  return CompleteName(input, ".key");
}

std::string FilePath(std::string_view file_name) {
  const std::string_view name = OwnName(file_name);
  if (name.size() > 1 && name.back() == '.' && name != "..") {
    file_name.remove_suffix(1);
  }
  return std::string(file_name);
}

std::string_view DirectoryPart(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparatorChar(path[end - 1])) --end;
  return path.substr(0, end);
}

std::string_view OwnName(std::string_view path) {
  return path.substr(DirectoryPart(path).size());
}

std::string ListingName(std::string_view file_name) {
  const std::string_view name = OwnName(file_name);
  return cp437::ToUtf8(std::string(DirectoryPart(file_name)) +
                       std::string(name.substr(0, name.find('.'))) + ".TXT");
}

std::string JoinDosPath(std::string_view dir, std::string_view name) {
  // A directory under no drive is shown as the host path: its names are
  // joined the host's way, so that the footer names a path one can use.
  const char separator = !dir.empty() && dir.front() == '/' ? '/' : '\\';
  std::string path(dir);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) {
    path += separator;
  }
  for (char c : name) path += (separator == '/' && c == '\\') ? '/' : c;
  return path;
}

std::string FullPath(std::string_view file_name) {
  const std::string_view part = DirectoryPart(file_name);
  const std::string here = dos::GetDir();
  if (part.empty()) return JoinDosPath(here, file_name);
  if (dos::ChDir(ChangeTarget(part)) != dos::kOk) {
    return JoinDosPath(here, file_name);
  }
  const std::string there = dos::GetDir();
  // Back where the program was a moment ago; should even that fail, the
  // listing must not go on in a directory nobody chose.
  dos::Check(dos::ChDir(here), steps::kFullPath);
  return JoinDosPath(there, OwnName(file_name));
}

bool SameFile(std::string_view a, std::string_view b) {
  std::string pa, pb;
  return dos::ResolvePath(a, pa) == dos::kOk &&
         dos::ResolvePath(b, pb) == dos::kOk && pa == pb;
}
