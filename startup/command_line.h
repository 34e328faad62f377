// What the command lines of both programs share.  Without arguments each
// program is the menu program it always was; the arguments serve today's
// shells, editors and CI.  Each program reads its own options
// (kavendor/command_line.h, morandex/command_line.h) through ReadArguments,
// which takes care of what both have: -h and --help, --version, "--" and
// the names.  Nothing here touches the disk.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

inline constexpr int kUsageStatus = 2;

// The arguments of a program, one by one.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string_view>& args) : args_(args) {}
  bool Done() const { return next_ == args_.size(); }
  // REQUIRES: !Done().
  std::string_view Next() { return args_[next_++]; }

 private:
  const std::vector<std::string_view>& args_;
  std::size_t next_ = 0;
};

// What every command line has, as read.
struct CommonArguments {
  bool help = false;
  bool version = false;
  std::vector<std::string> names;  // the operands; "-" is standard input
  std::string error;  // the first reason to refuse the arguments, if any

  void Refuse(std::string why) {
    if (error.empty()) error = std::move(why);
  }
};

// Reads args: names, "--" (everything behind it a name), -h, --help and
// --version into common, and hands every other option to option, which may
// take its value from the arguments behind it and returns false for an
// option it does not know (refused as unknown).
void ReadArguments(const std::vector<std::string_view>& args,
                   CommonArguments& common,
                   const std::function<bool(std::string_view option,
                                            Arguments& rest)>& option);

// Whether arg is option=VALUE; value then holds VALUE.
bool TakeValue(std::string_view arg, std::string_view option,
               std::string_view& value);

// "NAME 4.01 (build ...)" and a line end.
std::string VersionText(std::string_view program);

// What -h, --help and --version ask for, on standard output: status 0 (1
// where it cannot be written).
int PrintHelp(std::string_view usage);
int PrintVersion(std::string_view program);
// A refused command line: "PROGRAM: why" and the usage on standard error,
// status kUsageStatus.
int RefuseArguments(std::string_view program, std::string_view why,
                    std::string_view usage);

}  // namespace startup
