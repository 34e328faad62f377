// Standard input, output and error as the programs need them: open.
#pragma once

namespace runtime {

// Opens each of file descriptors 0, 1 and 2 that is closed on /dev/null.  It
// must run before anything else opens a file: a program started with one of
// them closed would otherwise get that number for its next open and treat,
// say, the keyword file's work file as its screen, or a pipe of its own as
// the keyboard.
void OpenClosedStandardStreams();

// Whether fd (0, 1 or 2) was closed when the program started and so stands
// on /dev/null: output asked for on it would be lost.
bool ClosedAtStart(int fd);

}  // namespace runtime
