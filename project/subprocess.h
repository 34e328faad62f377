// Running another program, such as git, and reading what it writes.
#pragma once

#include <string>
#include <vector>

namespace project {

struct ProgramResult {
  // Why the program did not run to its end: it could not be started (not
  // found on PATH, say), a signal ended it, or its output could not be read.
  // Empty when it ran; then exit_status is its status.
  std::string failure;
  int exit_status = -1;
  std::string out;  // its standard output, every byte
  std::string err;  // its standard error, every byte
};

// Runs argv[0], found on PATH, with the arguments argv[1...], directly
// (never through a shell), in the current directory, with standard input on
// /dev/null and standard output and error each read through a pipe; waits
// for its end.  The environment is the process's own, with each
// "NAME=VALUE" of overrides in the place of NAME's value.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& overrides = {});

}  // namespace project
