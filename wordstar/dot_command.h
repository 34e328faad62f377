// Dot commands: a line of a document with a dot in its first column.
// WordStar takes every such line for a command and prints none of them; a
// command it does not know, or one whose number it cannot read, it ignores.
// The command is the two characters behind the dot, in either case (".PL"
// is ".pl"); the first blank behind them is not part of the argument, so
// ".pl66" and ".pl 66" are the same.  ".." and ".ig" begin comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wordstar {

struct DotCommand {
  std::string name;           // in lower case: "pl", "fo", ".." ...
  std::string_view argument;  // the rest of the line, first blank dropped
};

bool IsDotCommand(std::string_view line);
// line: one for which IsDotCommand holds; the argument views into it.
DotCommand ParseDotCommand(std::string_view line);

// The argument as a count of lines or columns: up to four digits, blanks
// around them allowed.  Anything else (inches, a sign, words) gives nullopt.
std::optional<int> NumberOf(std::string_view argument);

}  // namespace wordstar
