#include "project/git_ignores.h"

#include "project/git.h"
#include "text/split_text.h"

namespace project {

GitIgnores GitIgnores::Below(const std::string& dir) {
  GitIgnores ignores;
  const ProgramResult listed =
      Git({"-C", dir, "ls-files", "-z", "--others", "--ignored",
           "--exclude-standard", "--directory"});
  if (!GitError(listed).empty()) return ignores;
  for (std::string& path : text::NonEmptyParts(listed.out, '\0')) {
    if (path == "./") return {};  // dir itself
    ignores.paths_.insert(std::move(path));
  }
  return ignores;
}

bool GitIgnores::Ignores(std::string_view path, bool is_directory) const {
  if (paths_.empty()) return false;
  std::string key(path);
  if (is_directory) key += '/';
  return paths_.contains(key);
}

}  // namespace project
