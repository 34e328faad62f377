// A formatter given as a command template, and one run of it on one file.
//
// A template is words parted by blanks (no shell reads it): "{in}" in a word
// stands for the input file and "{out}" for the file the output is to be
// written to.  Without "{in}" the input comes on standard input, without
// "{out}" the output is what comes on standard output.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace fidelity {

struct Command {
  std::string name;
  std::vector<std::string> words;  // the template, word by word
};

// "NAME=TEMPLATE"; a Command without words where the text is not of that
// form or the template is empty.
Command ParseCommand(const std::string& text);

// The words to run with input and output put in.
std::vector<std::string> Expand(const Command& command,
                                const std::string& input,
                                const std::string& output);
bool ReadsStandardInput(const Command& command);
bool WritesStandardOutput(const Command& command);

struct RunResult {
  bool ok = false;         // ran, ended with status 0 within the time
  std::string output;      // the formatted text
  std::string why;         // where not ok: the status, or the first error line
  double cpu_seconds = 0;  // user and system time of the process
};

// Runs the command on input (a file), the output file, where the template
// names one, at output; standard error is kept only to tell why a run
// failed.  A run that takes longer than timeout is killed and fails.
RunResult RunOn(const Command& command, const std::string& input,
                const std::string& output, std::chrono::seconds timeout);

}  // namespace fidelity
