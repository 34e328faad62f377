#include "project/git.h"

#include <string_view>

namespace project {

ProgramResult Git(std::vector<std::string> args) {
  args.insert(args.begin(),
              {"git", "--literal-pathspecs", "-c", "core.quotepath=off"});
  return RunProgram(args, {"GIT_OPTIONAL_LOCKS=0"});
}

std::string GitError(const ProgramResult& result) {
  if (!result.failure.empty()) return result.failure;
  if (result.exit_status == 0) return {};
  constexpr std::string_view kLabel = "fatal: ";
  std::string complaint = result.err.substr(0, result.err.find('\n'));
  if (complaint.starts_with(kLabel)) complaint.erase(0, kLabel.size());
  return complaint.empty()
             ? "git ended with status " + std::to_string(result.exit_status)
             : complaint;
}

}  // namespace project
