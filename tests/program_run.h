// What the tests of the built programs share: a shell command line run as a
// user runs it, and the files of a tree to compare before and after.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/test_dir.h"

namespace program_run {

struct Outcome {
  int status = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
};

// Runs the shell command line in the directory cwd, without drive C,
// standard input from input; standard output and error are caught in files
// of scratch.
inline Outcome Run(const TestDir& scratch, const std::string& cwd,
                   const std::string& line, const std::string& input = "") {
  scratch.Put("input", input);
  const std::string& d = scratch.path();
  const std::string command = "cd '" + cwd + "' && env -u DOSDRIVE_C " + line +
                              " <'" + d + "/input' >'" + d + "/out' 2>'" + d +
                              "/err'";
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = scratch.Get("out");
  o.err = scratch.Get("err");
  return o;
}

// The files of a directory tree by their relative path, with their bytes.
using Tree = std::map<std::string, std::string>;

inline Tree Snapshot(const std::string& root) {
  Tree tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    tree[std::filesystem::relative(e.path(), root).string()] =
        TestDir::Read(e.path().string());
  }
  return tree;
}

}  // namespace program_run
