// The formatter: kavendor with a mode on its command line, for editors, CI
// and the shell.  Each source in its style: the structured one, read whole,
// every byte but the indentation and the case kept; or the classic rules,
// the pass and settings of a run of the menu, streamed where the mode
// allows.  On the files and directories named (directories walked), on
// standard input, or on the *.INC and *.PAS files of the current
// directory.
#pragma once

#include "formatter/options.h"
#include "runtime/status.h"

namespace formatter {

// How a run ends: with its exit status, or with a failure, about the file
// it was working on, that the program ends with (runtime::Fatal).
struct RunEnd {
  int exit_status = 0;
  runtime::Status failure;
};

// Runs options.mode and returns its exit status: the first failure's (the
// DOS error number, 2 for a file that is not there, a bad settings file or
// a bad argument), else 1 where --check or --diff found a file to change,
// else 0.  Each failing file is one line on standard error and the others
// are still done; the output, the messages and the status come in the
// order of the files, however many cores do the work.  A settings file
// that is not well formed, and a stage of the classic rules asked of the
// structured style, are reported before anything is done; a source over
// kLargestStructured in the structured style fails alone, status 8.  Memory
// that runs out ends the run at its file instead, as its failure.
RunEnd RunFormatter(const Options& options);

}  // namespace formatter
