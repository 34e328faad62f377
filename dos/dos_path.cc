#include "dos/dos_path.h"

namespace dos::path {

int DriveOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return kNoDrive;
  const char c = path[0];
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return kNoDrive;
}

std::string_view DirectoryPart(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1]) && path[end - 1] != ':') --end;
  return path.substr(0, end);
}

Parts Split(std::string_view path) {
  const std::string_view dir = DirectoryPart(path);
  const std::string_view rest = path.substr(dir.size());
  const std::size_t dot = rest.rfind('.');
  const std::size_t end = dot == std::string_view::npos ? rest.size() : dot;
  return {std::string(dir), std::string(rest.substr(0, end)),
          std::string(rest.substr(end))};
}

std::string WithoutClosingSeparator(std::string_view dir) {
  if (dir.size() > 1 && IsSeparator(dir.back())) dir.remove_suffix(1);
  return std::string(dir);
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = i;
    while (j < path.size() && !IsSeparator(path[j])) ++j;
    parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

std::string Join(std::string_view dir, std::string_view name) {
  const char separator = !dir.empty() && dir.front() == '/' ? '/' : '\\';
  std::string joined(dir);
  if (joined.empty() || !IsSeparator(joined.back())) joined += separator;
  for (const char c : name) joined += separator == '/' && c == '\\' ? '/' : c;
  return joined;
}

}  // namespace dos::path
