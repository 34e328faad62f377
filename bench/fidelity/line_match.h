// Which line of a formatted text stands for which line of the original, for
// formatters that join or split lines: the longest common subsequence of
// the two texts' lines (dtl's shortest edit script), compared by a key of
// each line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fidelity {

inline constexpr std::size_t kUnmatched = static_cast<std::size_t>(-1);

// For each line of before, the index of the line of after that it is
// matched with, or kUnmatched.  Matched lines have equal keys and come in
// the same order in both; as many are matched as can be.
std::vector<std::size_t> MatchLines(const std::vector<std::string>& before,
                                    const std::vector<std::string>& after);

}  // namespace fidelity
