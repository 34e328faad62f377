// The plain words of a fatal report: which file failed, what failed, where
// its text is now and what to do before the next run.  Each kind of work on
// a file brings its own sentences, keyed by the step and the error number,
// from the layer that does it; a failure they do not speak of is said as
// what its error number means.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace runtime {

// A sentence's code for every error number not named before it.
inline constexpr int kAnyCode = -1;

// The sentence for a failure with code at step; in its text {F} stands for
// the file, {W} for its work file.
struct Advice {
  std::string_view step;
  int code;
  std::string_view text;
};

// The sentences of one kind of work on a file; the first that fits counts.
using AdviceTable = std::span<const Advice>;

// The sentence for the failure with code at step of the work whose
// sentences are advice, concerning file (empty: none), whose work file is
// work_file; it names the file where there is one and may begin in lower
// case.  A step every work shares (memory, a directory's lock) has a
// sentence of its own where advice has none.  Too many open files is
// always said as what it is, with the limit to raise: a sentence for every
// code does not speak for it.
std::string PlainWords(int code, std::string_view step, AdviceTable advice,
                       std::string_view file, std::string_view work_file = {});

// The same as a sentence of its own: a capital where its own words begin
// it; a name that begins it stays as it is spelled.
std::string PlainSentence(int code, std::string_view step, AdviceTable advice,
                          std::string_view file,
                          std::string_view work_file = {});

}  // namespace runtime
