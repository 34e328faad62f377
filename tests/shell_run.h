// The built programs run by the tests as a shell runs them, and the files
// they leave.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/test_dir.h"

// What a command line left: its exit status (-1 where a signal ended it)
// and the bytes of both outputs.
struct ShellOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the shell command line with the bytes input on standard input; both
// outputs go through the files input, out and err of dir.
inline ShellOutcome RunShell(const TestDir& dir, const std::string& line,
                             const std::string& input) {
  dir.Put("input", input);
  const std::string command = "(" + line + ") <'" + dir.path() + "/input' >'" +
                              dir.path() + "/out' 2>'" + dir.path() + "/err'";
  const int raw = std::system(command.c_str());
  ShellOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = dir.Get("out");
  o.err = dir.Get("err");
  return o;
}

// The files of a directory tree by their path relative to root, with their
// bytes; what a .git directory holds is left out.
using FileTree = std::map<std::string, std::string>;

inline FileTree Snapshot(const std::string& root) {
  FileTree tree;
  for (auto e = std::filesystem::recursive_directory_iterator(root);
       e != std::filesystem::recursive_directory_iterator(); ++e) {
    if (e->is_directory() && e->path().filename() == ".git") {
      e.disable_recursion_pending();
    } else if (e->is_regular_file()) {
      tree[std::filesystem::relative(e->path(), root).string()] =
          TestDir::Read(e->path().string());
    }
  }
  return tree;
}
