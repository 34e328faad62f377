// What git says has changed since a revision (--changed[=REV]): the lines
// of a file's work tree version that differ from the revision, and the
// Pascal sources that differ or are new.
//
// git is the program found on PATH, run in the current directory with an
// argument vector (no shell), the environment as it is but for
// GIT_OPTIONAL_LOCKS=0 (a formatter's look must not take the locks of a
// user's git at work), pathspecs taken literally and file names passed and
// read as bytes (-z, core.quotepath off), so that names with blanks,
// quotes or bytes of any value come through as they are.  Every error is
// one line, for the caller to report with exit status 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/line_ranges.h"

namespace project {

struct ChangedBase {
  // The object name of the revision's commit; of the empty tree where the
  // revision is HEAD and the repository has no commit yet, so that every
  // file counts as new.
  std::string commit;
  std::string error;  // why there is none: no git, not in a work tree of a
                      // repository, not a commit, a revision refused
};

// The revision, checked once for all files.  A revision that begins with
// '-' (or is empty) is refused before git runs, so that it can never be
// taken for an option.
ChangedBase ResolveChangedBase(std::string_view revision = "HEAD");

struct ChangedLines {
  // The lines of the file as it is now that differ from the commit, merged
  // and in order: kWholeFile for a file that the commit does not hold (an
  // untracked or a newly added one); none for one without changes, or with
  // lines deleted only.
  std::vector<LineRange> ranges;
  std::string error;  // such as a file outside the repository
};

// file as the command line names it (relative to the current directory, or
// absolute).  A base with an error gives that error.
ChangedLines ChangedLinesOf(const ChangedBase& base, const std::string& file);

struct ChangedFiles {
  // The Pascal sources (IsPascalSourceName) in and below the current
  // directory that differ from the commit or that it does not hold: changed,
  // added and untracked files that git does not ignore; not deleted ones.
  // Relative to the current directory, in byte order.
  std::vector<std::string> files;
  std::string error;
};

// A base with an error gives that error.
ChangedFiles ChangedSourceFiles(const ChangedBase& base);

// The new side of each hunk header ("@@ -a,b +c,d @@") of a diff made with
// -U0: lines c to c + d - 1 (d is 1 where it is left out, and a hunk with
// d = 0 deletes lines only), merged.
std::vector<LineRange> NewSideRanges(std::string_view diff);

}  // namespace project
