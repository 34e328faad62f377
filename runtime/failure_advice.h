// The plain words of a fatal report: which file failed, what failed, where
// its text is now and what to do before the next run.  One table, keyed by
// what the program was doing with the file, the step and the error number,
// holds every text.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// What the program was doing with the file a failure concerns.
enum class Role {
  kNone,     // no file named; its rows also serve every other role
  kRewrite,  // rewriting a source through the work file TEMP.PAS
  kFlush,    // flushing the files put in place to the disk
  kListing,  // writing the listing of a rewritten source (morandex)
  kKeys,     // loading a keyword file and writing it back tidied
  kReadOnly, // only reading a source (kavendor --stdout and --check)
  kPrint,    // making the PDF of a listing (morandex --pdf)
  kView,     // showing a listing in the terminal (morandex --view)
};

// The sentence for the failure with code at step concerning file; it names
// the file (when there is one) and may begin in lower case.  work_file is
// where the file's work file lies; empty: TEMP.PAS of the current directory.
std::string PlainWords(int code, std::string_view step, Role role,
                       std::string_view file, std::string_view work_file = {});

}  // namespace runtime
