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

// What the common arguments ask for before anything of the program's own:
// a refusal of the arguments, the usage text, the version.
enum class Answer {
  kNone,  // the program's own work
  // "PROGRAM: why" and "Try 'PROGRAM --help'." on standard error, status 2
  kUsageError,
  kHelp,     // the usage text on standard output, status 0
  kVersion,  // program, version and build on standard output, status 0
};
// The answer common asks for, the refusal first.
Answer AnswerOf(const CommonArguments& common);
// Gives the answer (REQUIRES: not kNone) and returns the exit status; usage
// is the text of --help.
int GiveAnswer(Answer answer, std::string_view program,
               const CommonArguments& common, std::string_view usage);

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

}  // namespace startup
