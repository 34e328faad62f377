#include "project/changed_lines.h"

#include <algorithm>
#include <charconv>

#include "project/git.h"
#include "project/source_walk.h"
#include "text/split_text.h"

namespace project {
namespace {

std::string FirstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

// A number at the start of text, which it then leaves behind.
bool TakeNumber(std::string_view& text, long long& number) {
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// The new side of one hunk header; false for any other line.
bool NewSide(std::string_view line, long long& first, long long& count) {
  if (!line.starts_with("@@ -")) return false;
  const std::size_t plus = line.find(" +");
  if (plus == std::string_view::npos) return false;
  line.remove_prefix(plus + 2);
  if (!TakeNumber(line, first)) return false;
  count = 1;
  if (line.starts_with(',')) {
    line.remove_prefix(1);
    return TakeNumber(line, count);
  }
  return true;
}

}  // namespace

ChangedBase ResolveChangedBase(std::string_view revision) {
  ChangedBase base;
  if (revision.empty() || revision.front() == '-') {
    base.error = "revision \"" + std::string(revision) +
                 "\" refused: it is empty or begins with '-'";
    return base;
  }
  const ProgramResult inside = Git({"rev-parse", "--is-inside-work-tree"});
  base.error = GitError(inside);
  if (base.error.empty() && FirstLine(inside.out) != "true") {
    base.error = "not inside the work tree of a git repository";
  }
  if (!base.error.empty()) return base;
  const ProgramResult commit =
      Git({"rev-parse", "--verify", "--quiet", "--end-of-options",
           std::string(revision) + "^{commit}"});
  if (GitError(commit).empty() && !commit.out.empty()) {
    base.commit = FirstLine(commit.out);
    return base;
  }
  // A repository without a commit yet, HEAD naming a branch still to be
  // made: every file in it is new.
  if (revision == "HEAD" &&
      GitError(Git({"symbolic-ref", "--quiet", "HEAD"})).empty()) {
    const ProgramResult empty_tree =
        Git({"hash-object", "-t", "tree", "/dev/null"});
    if (GitError(empty_tree).empty() && !empty_tree.out.empty()) {
      base.commit = FirstLine(empty_tree.out);
      return base;
    }
  }
  base.error =
      "\"" + std::string(revision) + "\" is not a commit of this repository";
  return base;
}

ChangedLines ChangedLinesOf(const ChangedBase& base, const std::string& file) {
  ChangedLines changed;
  changed.error = base.error;
  if (!changed.error.empty()) return changed;
  const ProgramResult held =
      Git({"ls-tree", "-z", "--name-only", base.commit, "--", file});
  changed.error = GitError(held);
  if (!changed.error.empty()) return changed;
  if (held.out.empty()) {
    changed.ranges = {kWholeFile};
    return changed;
  }
  const ProgramResult diff =
      Git({"diff", "--no-color", "--no-ext-diff", "--no-textconv", "--text",
           "-U0", base.commit, "--", file});
  changed.error = GitError(diff);
  if (changed.error.empty()) changed.ranges = NewSideRanges(diff.out);
  return changed;
}

ChangedFiles ChangedSourceFiles(const ChangedBase& base) {
  ChangedFiles changed;
  changed.error = base.error;
  if (!changed.error.empty()) return changed;
  const ProgramResult tracked =
      Git({"diff", "--name-only", "-z", "--no-renames", "--diff-filter=d",
           "--relative", base.commit, "--"});
  const ProgramResult untracked =
      Git({"ls-files", "-z", "--others", "--exclude-standard"});
  changed.error = GitError(tracked);
  if (changed.error.empty()) changed.error = GitError(untracked);
  if (!changed.error.empty()) return changed;
  for (const std::string_view out : {tracked.out, untracked.out}) {
    for (std::string& name : text::NonEmptyParts(out, '\0')) {
      if (IsPascalSourceName(name)) changed.files.push_back(std::move(name));
    }
  }
  std::sort(changed.files.begin(), changed.files.end());
  changed.files.erase(std::unique(changed.files.begin(), changed.files.end()),
                      changed.files.end());
  return changed;
}

std::vector<LineRange> NewSideRanges(std::string_view diff) {
  std::vector<LineRange> ranges;
  while (!diff.empty()) {
    const std::size_t lf = std::min(diff.find('\n'), diff.size());
    long long first = 0;
    long long count = 0;
    if (NewSide(diff.substr(0, lf), first, count) && count > 0) {
      ranges.push_back({first, first + count - 1});
    }
    diff.remove_prefix(std::min(lf + 1, diff.size()));
  }
  return MergeLineRanges(std::move(ranges));
}

}  // namespace project
