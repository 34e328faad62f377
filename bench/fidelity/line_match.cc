/*
 * Pairs equal lines of two texts by index. Identical texts are paired one to one without a diff;
 * otherwise each distinct line gets a number, dtl compares the numbers, and the common elements of
 * its edit script fill the result.
 */
#include "bench/fidelity/line_match.h"

#include <dtl/dtl.hpp>

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace fidelity {
namespace {

// The keys as numbers, equal keys the same number, so that the diff
// compares numbers.
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> Numbered(
    const std::vector<std::string>& before,
    const std::vector<std::string>& after) {
  // The keys are views into the strings of before and after, which outlive this map.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(before.size() + after.size());
  const auto number = [&](const std::vector<std::string>& keys) {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(keys.size());
    for (const std::string& key : keys) {
      // A key seen before keeps its number and a new one gets the next: "a", "b", "a" become 0, 1,
      // 0.
      numbers.push_back(ids.emplace(key, static_cast<std::uint32_t>(ids.size()))
                            .first->second);
    }
    return numbers;
  };
  auto first = number(before);
  return {std::move(first), number(after)};
}

}  // namespace

std::vector<std::size_t> MatchLines(const std::vector<std::string>& before,
                                    const std::vector<std::string>& after) {
  std::vector<std::size_t> match(before.size(), kUnmatched);
  if (before == after) {
    for (std::size_t i = 0; i < match.size(); ++i) match[i] = i;
    return match;
  }
  const auto [before_ids, after_ids] = Numbered(before, after);
  dtl::Diff<std::uint32_t> diff(before_ids, after_ids);
  diff.compose();
  for (const auto& [id, info] : diff.getSes().getSequence()) {
    // Deleted and added lines are passed over, so a deleted line of before keeps kUnmatched.
    if (info.type != dtl::SES_COMMON) continue;
    // dtl counts the elements of each sequence from 1.
    match[static_cast<std::size_t>(info.beforeIdx - 1)] =
        static_cast<std::size_t>(info.afterIdx - 1);
  }
  return match;
}

}  // namespace fidelity
