#include "morandex/file_names.h"

#include "dos/dos_path.h"
#include "dos/files.h"
#include "runtime/errors.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace morandex {

namespace {

using dos::path::DirectoryPart;
using dos::path::OwnName;

text::Filename CompleteName(const text::Filename& input,
                            std::string_view extension) {
  if (input.view().find('.') != std::string_view::npos) return input;
  return text::Filename(input.str() + std::string(extension));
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

text::Filename CompleteSourceName(const text::Filename& input) {
  return text::Filename(text::Upper(CompleteName(input, ".pas").view()));
}

text::Filename SourceSpelling(const text::Filename& input) {
  const text::Filename typed = CompleteName(input, ".pas");
  const std::string path = FilePath(typed.view());
  std::string host;
  if (dos::ResolvePath(path, host) == runtime::kOk &&
      cp437::FromHostName(host.substr(host.rfind('/') + 1)) == OwnName(path)) {
    return typed;
  }
  return CompleteSourceName(input);
}

std::string ListedName(std::string_view named) {
  const std::string shown = cp437::FromHostName(named);
  return std::string(DirectoryPart(shown)) + text::Upper(OwnName(shown));
}

text::Filename CompleteKeywordName(const text::Filename& input) {
  return CompleteName(input, ".key");
}

std::string FilePath(std::string_view file_name) {
  const std::string_view name = OwnName(file_name);
  if (name.size() > 1 && name.back() == '.' && name != "..") {
    file_name.remove_suffix(1);
  }
  return std::string(file_name);
}

std::string ListingName(std::string_view file_name) {
  const std::string_view name = OwnName(file_name);
  return cp437::ToUtf8(std::string(DirectoryPart(file_name)) +
                       std::string(name.substr(0, name.find('.'))) + ".TXT");
}

std::string FullPath(std::string_view file_name) {
  const std::string_view part = DirectoryPart(file_name);
  const std::string here = dos::GetDir();
  std::string there;
  if (part.empty() ||
      dos::ShownDirectory(ChangeTarget(part), there) != runtime::kOk) {
    return dos::path::Join(here, file_name);
  }
  return dos::path::Join(there, OwnName(file_name));
}

bool SameFile(std::string_view a, std::string_view b) {
  std::string pa, pb;
  return dos::ResolvePath(a, pa) == runtime::kOk &&
         dos::ResolvePath(b, pb) == runtime::kOk && pa == pb;
}

}  // namespace morandex
