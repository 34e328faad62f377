#include "wordstar/dot_command.h"

namespace wordstar {

namespace {

constexpr std::size_t kMaxDigits = 4;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsDotCommand(std::string_view line) {
  return !line.empty() && line.front() == '.';
}

DotCommand ParseDotCommand(std::string_view line) {
  DotCommand command;
  const std::string_view name = line.substr(1, 2);
  for (const char c : name) command.name.push_back(Lower(c));
  std::string_view argument = line.substr(1 + name.size());
  if (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
  command.argument = argument;
  return command;
}

std::optional<int> NumberOf(std::string_view argument) {
  const std::string_view digits = Trimmed(argument);
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace wordstar
