// The screen snapshots that the programs print when standard output is no
// terminal: the rows of each snapshot, then a line "----".
#pragma once

#include <string>
#include <vector>

using Screen = std::vector<std::string>;  // the rows of one snapshot

inline std::vector<Screen> Screens(const std::string& output) {
  std::vector<Screen> screens;
  Screen screen;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    if (line == "----") {
      screens.push_back(screen);
      screen.clear();
    } else {
      screen.push_back(line);
    }
  }
  return screens;
}
