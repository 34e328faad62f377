// What git ignores in a tree that a walk goes through: the untracked files
// and directories that .gitignore files, .git/info/exclude and the global
// excludes leave out, as git itself decides them.  A tracked file is never
// ignored, whatever a pattern says.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace project {

class GitIgnores {
 public:
  // Ignores nothing.
  GitIgnores() = default;

  // Asks git once about the tree of the directory dir (named from the
  // current directory): `git -C dir ls-files --others --ignored
  // --exclude-standard --directory`.  Where dir lies in no work tree, where
  // git is not on PATH or does not answer, and where git ignores dir itself
  // (a directory named is taken whole), nothing is ignored, and nothing is
  // said.
  static GitIgnores Below(const std::string& dir);

  // Whether git ignores the entry at path below the directory (names
  // joined with '/', no "." or ".." among them): the entry itself, never
  // what lies below an ignored directory, which a walk does not enter.
  bool Ignores(std::string_view path, bool is_directory) const;

 private:
  // As git lists them: directories with a closing '/'.
  std::unordered_set<std::string> paths_;
};

}  // namespace project
