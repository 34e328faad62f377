// git as the formatter runs it: the program found on PATH, in the current
// directory, with an argument vector (no shell), the environment as it is
// but for GIT_OPTIONAL_LOCKS=0 (a formatter's look must not take the locks
// of a user's git at work), pathspecs taken literally and names written as
// bytes (core.quotepath off).
#pragma once

#include <string>
#include <vector>

#include "project/subprocess.h"

namespace project {

// Runs git with args (its global options first, such as -C DIR, then the
// command).
ProgramResult Git(std::vector<std::string> args);

// Why git did not answer: it did not run, or its first line of complaint
// without the "fatal: " that git puts in front (the caller's line says what
// failed).  Empty when it answered.
std::string GitError(const ProgramResult& result);

}  // namespace project
