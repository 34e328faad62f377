#include "startup/command_line.h"

#include <cstdio>

#ifndef KAV_BUILD
#define KAV_BUILD "unknown"
#endif

namespace startup {

namespace {
constexpr std::string_view kVersion = "4.01";
}  // namespace

void ReadArguments(const std::vector<std::string_view>& args,
                   CommonArguments& common,
                   const std::function<bool(std::string_view option,
                                            Arguments& rest)>& option) {
  Arguments rest(args);
  bool options_end = false;
  while (!rest.Done()) {
    const std::string_view arg = rest.Next();
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      common.names.emplace_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "-h" || arg == "--help") {
      common.help = true;
    } else if (arg == "--version") {
      common.version = true;
    } else if (!option(arg, rest)) {
      common.Refuse("unknown option " + std::string(arg));
    }
  }
}

bool TakeValue(std::string_view arg, std::string_view option,
               std::string_view& value) {
  if (arg.substr(0, option.size()) != option) return false;
  value = arg.substr(option.size());
  return true;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(kVersion) +
         " (build " KAV_BUILD ")\n";
}

Answer AnswerOf(const CommonArguments& common) {
  if (!common.error.empty()) return Answer::kUsageError;
  if (common.help) return Answer::kHelp;
  if (common.version) return Answer::kVersion;
  return Answer::kNone;
}

int GiveAnswer(Answer answer, std::string_view program,
               const CommonArguments& common, std::string_view usage) {
  switch (answer) {
    case Answer::kHelp:
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Answer::kVersion:
      std::fputs(VersionText(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    default:
      // The refusal and where to read on, as GNU tools give them: the whole
      // usage would bury the one line that matters.
      std::fprintf(stderr, "%.*s: %s\nTry '%.*s --help'.\n",
                   static_cast<int>(program.size()), program.data(),
                   common.error.c_str(), static_cast<int>(program.size()),
                   program.data());
      return kUsageStatus;
  }
}

}  // namespace startup
